/*
 * Runs the peer channel over real local sockets, with the sender and the listener mostly sharing
 * one thread and its event loop. A waiting send serves that loop itself, while a posted message
 * reaches its handler only once the test spins the loop. A recording peer, which answers with
 * flipped bits, is the usual receiver; a peer in its own thread, a client that writes raw frames
 * and a listener that sends broken answers stand in where timing or the wire format matters. Each
 * test works under names derived from its own, in a temporary home.
 */
#include "platform/qt/peer_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/local_socket.h"
#include "platform/peer_messages.h"
#include "platform/qt/peer_frame.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs this thread's event loop until `done` or the limit.
bool SpinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    const Clock::time_point deadline = Clock::now() + limit;
    // The condition is looked at before the deadline, so one that already holds returns at once
    // without handling events, and one met in the last round still counts.
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Calling processEvents by hand does not carry out deleteLater requests, so they are
        // delivered here; otherwise objects released that way would pile up until the test ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A short pause keeps the wait from taking a whole core and lets other threads run.
        QThread::msleep(2);
    }
    return true;
}

void SpinFor(std::chrono::milliseconds time) {
    // The condition never holds, so this serves events for the full time. It is for showing that
    // nothing arrives, where there is no event to wait for.
    SpinUntil([] { return false; }, time);
}

std::chrono::milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

struct Call {
    std::uint32_t msg;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    // Compares member by member, which lets whole lists of calls be compared in one check.
    friend bool operator==(const Call&, const Call&) = default;
};

// A channel whose handler records every message and answers with the bits of lParam flipped.
struct RecordingPeer {
    // The handler captures `this`, so a peer must stay at its address while its channel lives. The
    // tests keep it as a local or behind a unique_ptr.
    explicit RecordingPeer(const QString& name) : channel(name) {
        channel.SetMessageHandler([this](std::uint32_t m, std::uintptr_t w, std::intptr_t l) {
            calls.push_back({m, w, l});
            // Flipping gives a value that differs from every input, so an answer that merely
            // echoed lParam would not pass: 3 becomes -4.
            return ~l;
        });
    }
    PeerChannel channel;
    std::vector<Call> calls;
};

class PeerChannelTest : public ::testing::Test {
protected:
    // Unique per test, so no socket or cached connection leaks from one test into another.
    static QString Name(const char* suffix = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return QString::fromLatin1(info->name()) + QLatin1String(suffix);
    }

    // A fixture member, so it is set up anew for each test before the body opens a channel.
    test::TempHome home_;
};

TEST_F(PeerChannelTest, SendDeliversTheMessageAndReturnsTheHandlersAnswer) {
    RecordingPeer peer(Name());
    ASSERT_TRUE(peer.channel.Listen());
    // The second row holds the extreme values, which would show a parameter narrowed or given the
    // wrong sign on the way. The third fills all 32 bits of the message and gets the answer 0,
    // which must still count as an answer.
    const Call cases[] = {
        {MSG_SETTINGS_APPLIED, 1, 3},
        {MSG_SELECT_PROFILE, std::numeric_limits<std::uintptr_t>::max(),
         std::numeric_limits<std::intptr_t>::min()},
        {0xFFFFFFFF, 0, -1},
    };
    for (const Call& c : cases) {
        // The listener lives on this same thread, so the answer can only come if the send handles
        // the channel's events while it waits.
        const std::optional<std::intptr_t> answer =
            SendPeerMessage(Name(), c.msg, c.wParam, c.lParam, 2s);
        ASSERT_TRUE(answer.has_value()) << c.msg;
        EXPECT_EQ(*answer, ~c.lParam) << c.msg;
        ASSERT_FALSE(peer.calls.empty());
        EXPECT_EQ(peer.calls.back(), c) << c.msg;
    }
    // One handler call for each send; a message delivered twice would show here.
    EXPECT_EQ(peer.calls.size(), std::size(cases));
}

TEST_F(PeerChannelTest, PostReturnsBeforeTheHandlerRunsAndKeepsTheOrder) {
    RecordingPeer peer(Name());
    ASSERT_TRUE(peer.channel.Listen());
    std::vector<Call> posted;
    for (std::uintptr_t level = 0; level < 6; ++level) {
        posted.push_back({MSG_DPI_LEVEL_CHANGED, level, 0});
        EXPECT_TRUE(PostPeerMessage(Name(), MSG_DPI_LEVEL_CHANGED, level, 0));
    }
    // Nothing has run the event loop since the first post, so the handler cannot have been called
    // yet.
    EXPECT_TRUE(peer.calls.empty());
    // Waits for at least the posted number, so that a surplus message fails the comparison below
    // instead of running into the time limit.
    ASSERT_TRUE(SpinUntil([&] { return peer.calls.size() >= posted.size(); }));
    EXPECT_EQ(peer.calls, posted);
}

// Away from the application's thread the sending socket lives only for the call.
TEST_F(PeerChannelTest, PostFromAnotherThreadIsDelivered) {
    RecordingPeer peer(Name());
    ASSERT_TRUE(peer.channel.Listen());
    bool posted = false;
    const std::unique_ptr<QThread> sender(
        QThread::create([&] { posted = PostPeerMessage(Name(), MSG_DEVICE_KEY_EVENT, 7, 1); }));
    sender->start();
    // The wait must come before `posted` is read: it is a plain bool written by the other thread,
    // and the end of that thread is what makes the read well defined.
    ASSERT_TRUE(sender->wait(5000));
    EXPECT_TRUE(posted);
    // By now the sending thread has ended. The bytes it wrote stay readable for the listener after
    // the sender's end is closed.
    ASSERT_TRUE(SpinUntil([&] { return !peer.calls.empty(); }));
    EXPECT_EQ(peer.calls, (std::vector<Call>{{MSG_DEVICE_KEY_EVENT, 7, 1}}));
}

TEST_F(PeerChannelTest, PostReachesAPeerThatRestartedUnderTheSameName) {
    auto first = std::make_unique<RecordingPeer>(Name());
    ASSERT_TRUE(first->channel.Listen());
    ASSERT_TRUE(PostPeerMessage(Name(), MSG_DEVICE_KEY_EVENT, 1, 1));
    // The first message must have arrived before the peer goes away, so that the sender has a
    // connection that really worked.
    ASSERT_TRUE(SpinUntil([&] { return first->calls.size() == 1; }));

    // No event processing in between: the sender has not yet been told its connection died.
    first.reset();
    RecordingPeer second(Name());
    ASSERT_TRUE(second.channel.Listen());
    // A connection kept from the first post now leads to a peer that is gone. The post has to
    // notice this and connect again under the same name, or the message would be lost.
    EXPECT_TRUE(PostPeerMessage(Name(), MSG_DEVICE_KEY_EVENT, 2, 1));
    ASSERT_TRUE(SpinUntil([&] { return !second.calls.empty(); }));
    // The wParam tells the two messages apart: 2 in front means the old one was not sent again.
    EXPECT_EQ(second.calls.front(), (Call{MSG_DEVICE_KEY_EVENT, 2, 1}));
}

TEST_F(PeerChannelTest, WithoutAPeerEverythingFailsWithoutWaiting) {
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(FindPeerWindow(Name()));
    EXPECT_FALSE(SendPeerMessage(Name(), MSG_SETTINGS_APPLIED, 1, 0).has_value());
    EXPECT_FALSE(PostPeerMessage(Name(), MSG_CLOSE_CONFIG, 0, 0));
    EXPECT_FALSE(ActivatePeer(Name()));
    // The limit covers all four calls together and is half of one default wait, so a single call
    // that waited out its timeout would fail it.
    EXPECT_LT(Since(start), kPeerSendTimeout / 2);

    {
        // The peer lives only in this block. Once it is destroyed the name must be unreachable
        // again and its socket file removed.
        RecordingPeer peer(Name());
        ASSERT_TRUE(peer.channel.Listen());
        EXPECT_TRUE(FindPeerWindow(Name()));
    }
    EXPECT_FALSE(FindPeerWindow(Name()));
    EXPECT_FALSE(QFile::exists(PeerSocketPath(Name())));
}

TEST_F(PeerChannelTest, ActivateRunsTheActivateHandlerOnly) {
    RecordingPeer peer(Name());
    ASSERT_TRUE(peer.channel.Listen());
    // The channel is listening here, so the refusal comes from the absent handler, not from a
    // failed connection.
    EXPECT_FALSE(ActivatePeer(Name(), 2s));  // nothing to bring forward yet

    int activations = 0;
    peer.channel.SetActivateHandler([&] { ++activations; });
    EXPECT_TRUE(ActivatePeer(Name(), 2s));
    EXPECT_EQ(activations, 1);
    // Activation is a request of its own and must not show up as a message.
    EXPECT_TRUE(peer.calls.empty());
}

// A sends to B; B's handler sends to A, whose handler sends to B again, and so on: each waiting
// sender must keep serving its own channel or the chain stalls until the timeout.
TEST_F(PeerChannelTest, ReentrantSendsAreServedWhileWaiting) {
    const QString nameA = Name("A");
    const QString nameB = Name("B");
    PeerChannel a(nameA);
    PeerChannel b(nameB);
    std::string visits;
    const auto relay = [&visits](char self, const QString& other) {
        // `self` and `other` are copied because the parameters of `relay` are gone by the time the
        // handler runs; `visits` is shared by both handlers and outlives them.
        return [&visits, self, other](std::uint32_t m, std::uintptr_t w, std::intptr_t l) {
            visits += self;
            // wParam counts the hops still to go, and the visit with 0 ends the chain by returning
            // lParam unchanged.
            if (w == 0) return l;
            const std::optional<std::intptr_t> inner = SendPeerMessage(other, m, w - 1, l, 2s);
            // Each level adds 1 to the answer from below. A failed inner send gives -1000, which
            // the few additions on the way back cannot turn into the expected result.
            return inner ? *inner + 1 : std::intptr_t{-1000};
        };
    };
    a.SetMessageHandler(relay('A', nameB));
    b.SetMessageHandler(relay('B', nameA));
    ASSERT_TRUE(a.Listen());
    ASSERT_TRUE(b.Listen());

    // B gets 4, A 3, B 2, A 1 and B 0. The last returns 100, and the four levels above it add 1
    // each, which makes 104 after five visits.
    EXPECT_EQ(SendPeerMessage(nameB, MSG_SELECT_PROFILE, 4, 100, 3s),
              std::optional<std::intptr_t>(104));
    EXPECT_EQ(visits, "BABAB");
}

// The receiver lives in another thread so that its handler can block while this thread waits.
class PeerInThread {
public:
    PeerInThread(const QString& name, PeerChannel::MessageHandler handler) {
        // The thread has to be running before the blocking call below, which waits until that
        // thread's event loop has done the work.
        thread_.start();
        context_.moveToThread(&thread_);
        // Blocking until the work is done keeps the captured references to `name` and `handler`
        // valid, and sets `listening_` before the constructor returns.
        QMetaObject::invokeMethod(
            &context_,
            [&] {
                // Made on the receiving thread, so that its events are handled there and not by
                // the test's thread.
                channel_ = std::make_unique<PeerChannel>(name);
                channel_->SetMessageHandler(std::move(handler));
                listening_ = channel_->Listen();
            },
            Qt::BlockingQueuedConnection);
    }
    ~PeerInThread() {
        // The channel is destroyed on the thread that made it, and before `quit`: once the loop
        // has ended, nobody would run this call and it would block for good.
        QMetaObject::invokeMethod(
            &context_, [&] { channel_.reset(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    PeerInThread(const PeerInThread&) = delete;
    PeerInThread& operator=(const PeerInThread&) = delete;

    [[nodiscard]] bool Listening() const { return listening_; }

private:
    QThread thread_;
    QObject context_;
    std::unique_ptr<PeerChannel> channel_;
    bool listening_ = false;
};

TEST_F(PeerChannelTest, SendGivesUpAfterTheTimeoutAndTheReceiverSurvivesTheLateAnswer) {
    // A wParam other than 0 makes the handler slow, so one peer serves both the late answer and
    // the prompt one.
    PeerInThread peer(Name(), [](std::uint32_t, std::uintptr_t slow, std::intptr_t l) {
        if (slow != 0) std::this_thread::sleep_for(800ms);
        return l + 1;
    });
    ASSERT_TRUE(peer.Listening());

    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(SendPeerMessage(Name(), MSG_SETTINGS_APPLIED, 1, 5, 100ms).has_value());
    EXPECT_LT(Since(start), 700ms);  // returned while the handler was still sleeping

    // The receiver may still be asleep from the first request, so the limit leaves room for the
    // rest of its 800 ms. The answer 6 is 5 + 1 and belongs to this request; the late answer to
    // the first would also be 6, but its sender has already given up.
    EXPECT_EQ(SendPeerMessage(Name(), MSG_SETTINGS_APPLIED, 0, 5, 3s),
              std::optional<std::intptr_t>(6));
}

TEST_F(PeerChannelTest, PeersOfAnotherUserAreRefusedOnBothSides) {
    // One reader reports a user other than our own, the other cannot tell who it is. Both must
    // lead to a refusal, so an unknown user is not let through.
    const PeerUidReader foreign = [](qintptr) { return std::optional<uid_t>(::getuid() + 1); };
    const PeerUidReader unknown = [](qintptr) { return std::optional<uid_t>(); };
    const PeerUidReader readers[] = {foreign, unknown};

    for (const PeerUidReader& reader : readers) {
        RecordingPeer peer(Name());
        ASSERT_TRUE(peer.channel.Listen());
        // This peer's own check succeeds, so a refusal below comes from the uid check alone.
        ASSERT_EQ(SendPeerMessage(Name(), MSG_LANGUAGE_CHANGED, 1, 0, 2s),
                  std::optional<std::intptr_t>(~std::intptr_t{0}));
        // Drops the call made by the check above, so that the empty list at the end speaks for the
        // refused messages alone.
        peer.calls.clear();

        // The sender sees a listener of another user.
        EXPECT_FALSE(FindPeerWindow(Name(), reader));
        EXPECT_FALSE(SendPeerMessage(Name(), MSG_LANGUAGE_CHANGED, 1, 0, 2s, reader).has_value());
        EXPECT_FALSE(PostPeerMessage(Name(), MSG_LANGUAGE_CHANGED, 1, 0, reader));
        EXPECT_FALSE(ActivatePeer(Name(), 2s, reader));

        // The listener sees a sender of another user.
        peer.channel.SetPeerUidReader(reader);
        EXPECT_FALSE(SendPeerMessage(Name(), MSG_LANGUAGE_CHANGED, 2, 0, 2s).has_value());
        PostPeerMessage(Name(), MSG_LANGUAGE_CHANGED, 3, 0);
        // The post gives no answer to wait for, so the loop runs for a while to give a wrongly
        // accepted message the time to arrive.
        SpinFor(100ms);
        EXPECT_TRUE(peer.calls.empty());
    }
}

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A client that speaks the frames by hand.
struct RawClient {
    // The system completes a connection to a listening local socket by itself, so this succeeds
    // before the listener's event loop has accepted it.
    explicit RawClient(const QString& name)
        : fd(ConnectLocalStream(NativePath(PeerSocketPath(name)), 1s)) {}
    [[nodiscard]] bool Write(const std::vector<std::uint8_t>& bytes) const {
        return WriteAllOrFail(fd.Get(), bytes);
    }
    // Reads what has come; true once the listener has hung up.
    bool Read() { return ReadAvailable(fd.Get(), input) == LocalReadState::Closed; }

    UniqueFd fd;
    std::vector<std::uint8_t> input;
};

std::vector<std::uint8_t> Bytes(const PeerFrame& frame) {
    const PeerFrameBytes bytes = EncodePeerFrame(frame);
    return {bytes.begin(), bytes.end()};
}

TEST_F(PeerChannelTest, MalformedFramesCloseTheConnectionAndServingGoesOn) {
    RecordingPeer peer(Name());
    ASSERT_TRUE(peer.channel.Listen());
    const PeerFrame send{PeerFrameKind::Send, 77, MSG_SETTINGS_APPLIED, 1, 2};

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"garbage", std::vector<std::uint8_t>(kPeerFrameSize, 0xA5)},
        {"answer sent to a receiver",
         Bytes({PeerFrameKind::Answer, 77, MSG_SETTINGS_APPLIED, 0, 2})},
        {"unknown kind", Bytes(send)},
        {"newer version", Bytes(send)},
        {"garbage after a good frame", Bytes(send)},
    };
    // Byte 5 holds the frame's kind and byte 4 its version, so each of these rows is a good frame
    // with a single byte changed.
    cases[2].bytes[5] = 9;
    cases[3].bytes[4] = 2;
    // Adds a full frame of zeros behind the good one, which the listener must serve before it
    // rejects the rest.
    cases[4].bytes.insert(cases[4].bytes.end(), kPeerFrameSize, 0);

    for (const Case& c : cases) {
        RawClient raw(Name());
        ASSERT_TRUE(raw.fd.Valid()) << c.what;
        ASSERT_TRUE(raw.Write(c.bytes)) << c.what;
        // The listener runs in this thread, so reading has to alternate with the event loop until
        // the hang-up is seen.
        EXPECT_TRUE(SpinUntil([&] { return raw.Read(); })) << c.what;
    }
    // Only the good frame in front of the garbage reached the handler.
    EXPECT_EQ(peer.calls, (std::vector<Call>{{MSG_SETTINGS_APPLIED, 1, 2}}));

    // A well-formed frame written by hand gets its answer back in the same layout.
    RawClient raw(Name());
    ASSERT_TRUE(raw.fd.Valid());
    ASSERT_TRUE(raw.Write(Bytes(send)));
    // Read runs first, so the size is checked after new bytes have come in. It must also report
    // the connection as open: a good frame does not end it.
    ASSERT_TRUE(SpinUntil([&] { return !raw.Read() && raw.input.size() >= 32; }));
    ASSERT_EQ(raw.input.size(), 32U);
    PeerFrameBytes reply{};
    std::copy(raw.input.begin(), raw.input.end(), reply.begin());
    // The answer repeats the sequence 77 and the message, has wParam 0 and carries the handler's
    // result, ~2 or -3, in lParam.
    EXPECT_EQ(DecodePeerFrame(reply),
              (PeerFrame{PeerFrameKind::Answer, 77, MSG_SETTINGS_APPLIED, 0, ~std::int64_t{2}}));

    EXPECT_EQ(SendPeerMessage(Name(), MSG_SETTINGS_APPLIED, 1, 4, 2s),
              std::optional<std::intptr_t>(~std::intptr_t{4}));
}

// A listener that answers every request with a reply made by `reply` from the request.
class FakeListener {
public:
    using Reply = std::function<std::vector<std::uint8_t>(const PeerFrame& request)>;
    FakeListener(const QString& name, Reply reply)
        : reply_(std::move(reply)),
          listener_(ListenLocalStream(NativePath(PeerSocketPath(name)))),
          accepting_(listener_.Get(), QSocketNotifier::Read) {
        QObject::connect(&accepting_, &QSocketNotifier::activated, &accepting_, [this] {
            UniqueFd fd = AcceptLocalStream(listener_.Get());
            if (!fd.Valid()) return;
            // The descriptor's number is noted before `fd` is moved into the list below; the
            // handler then works with the number while the list keeps the socket open.
            const int socket = fd.Get();
            auto notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                             [this, socket] { Answer(socket); });
            connections_.push_back({std::move(fd), std::move(notifier)});
        });
    }
    [[nodiscard]] bool Listening() const { return listener_.Valid(); }

private:
    void Answer(int socket) {
        std::vector<std::uint8_t> input;
        (void)ReadAvailable(socket, input);
        // Input shorter than a frame gets no reply and is not kept for the next call, so a request
        // has to come in one piece.
        if (input.size() < kPeerFrameSize) return;
        PeerFrameBytes bytes{};
        std::copy_n(input.begin(), kPeerFrameSize, bytes.begin());
        const std::optional<PeerFrame> request = DecodePeerFrame(bytes);
        if (!request) return;
        const std::vector<std::uint8_t> out = reply_(*request);
        // An empty reply stands for hanging up. The socket is shut down, not closed, because the
        // entry in `connections_` still owns the descriptor.
        if (out.empty()) {
            ::shutdown(socket, SHUT_RDWR);
            return;
        }
        EXPECT_TRUE(WriteAllOrFail(socket, out));
    }

    // Members are destroyed in reverse order, so the notifier goes before the descriptor it
    // watches is closed.
    struct Accepted {
        UniqueFd fd;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    Reply reply_;
    // Must stay above `accepting_`, which is built from this descriptor; members are initialised
    // in the order of declaration.
    UniqueFd listener_;
    QSocketNotifier accepting_;
    std::vector<Accepted> connections_;
};

TEST_F(PeerChannelTest, SendRejectsABrokenAnswerWithoutWaitingForTheTimeout) {
    // Builds the correct answer with the fixed result 9. The rows below take it and spoil one
    // field each, so a refusal can be put down to that field.
    const auto answer = [](const PeerFrame& request) {
        return PeerFrame{PeerFrameKind::Answer, request.sequence, request.message, 0, 9};
    };
    struct Case {
        const char* what;
        FakeListener::Reply reply;
        std::optional<std::intptr_t> expected;
    };
    const Case cases[] = {
        {"well formed", [&](const PeerFrame& r) { return Bytes(answer(r)); }, 9},
        {"other sequence",
         [&](const PeerFrame& r) {
             PeerFrame f = answer(r);
             ++f.sequence;
             return Bytes(f);
         },
         std::nullopt},
        {"other message",
         [&](const PeerFrame& r) {
             PeerFrame f = answer(r);
             ++f.message;
             return Bytes(f);
         },
         std::nullopt},
        {"a request instead of an answer",
         [&](const PeerFrame& r) {
             PeerFrame f = answer(r);
             f.kind = PeerFrameKind::Send;
             return Bytes(f);
         },
         std::nullopt},
        {"garbage", [](const PeerFrame&) { return std::vector<std::uint8_t>(32, 0x5A); },
         std::nullopt},
        {"hang up", [](const PeerFrame&) { return std::vector<std::uint8_t>(); }, std::nullopt},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A name for each row gives each listener a socket of its own.
        const QString name = Name() + QString::number(index++);
        const FakeListener listener(name, c.reply);
        ASSERT_TRUE(listener.Listening()) << c.what;
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(SendPeerMessage(name, MSG_SELECT_PROFILE, 2, 0, 4s), c.expected) << c.what;
        // Well under the 4 s the send may wait, which tells an answer that was rejected from one
        // that was waited for in vain.
        EXPECT_LT(Since(start), 2s) << c.what;
    }
}

TEST_F(PeerChannelTest, ListenRefusesALiveNameAndReplacesALeftoverSocket) {
    RecordingPeer first(Name());
    ASSERT_TRUE(first.channel.Listen());
    PeerChannel second(Name());
    EXPECT_FALSE(second.Listen());
    // The refused attempt must leave the first listener's socket in place, so this message still
    // reaches it and comes back as ~0, which is -1.
    EXPECT_EQ(SendPeerMessage(Name(), MSG_SETTINGS_APPLIED, 1, 0, 2s),
              std::optional<std::intptr_t>(-1));
    EXPECT_EQ(first.calls.size(), 1U);

    // A socket file nobody listens on, as a killed program leaves it.
    const QString leftover = PeerSocketPath(Name("Leftover"));
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(leftover);
        // Strictly smaller, so that a zero byte is left after the path in the zeroed address.
        ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        // Binding creates the file, and closing the descriptor does not remove it. As `listen` is
        // never called, connections to it are refused, by which a leftover can be told from a live
        // peer.
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFile::exists(leftover));
    RecordingPeer revived(Name("Leftover"));
    EXPECT_TRUE(revived.channel.Listen());
    EXPECT_EQ(SendPeerMessage(Name("Leftover"), MSG_SETTINGS_APPLIED, 1, 0, 2s),
              std::optional<std::intptr_t>(-1));

    // The name goes into the socket's path, where these would give no file name, a folder or a
    // path through another folder.
    for (const char* bad : {"", ".", "..", "a/b"}) {
        PeerChannel channel(QString::fromLatin1(bad));
        EXPECT_FALSE(channel.Listen()) << bad;
    }
}

}  // namespace
}  // namespace zor
