#include "platform/mouse_settings/x11_mouse_settings.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/mouse_settings/pointer_mapping.h"

// Xlib last: its macros clash with names in other headers.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/XInput2.h>

namespace zor {

namespace {

// One short-lived connection. X errors on it are counted and dropped through its own
// wire-to-error hooks; a lost server is recorded instead of ending the program.
class Connection {
public:
    explicit Connection(const std::string& name)
        : display_(XOpenDisplay(name.empty() ? nullptr : name.c_str())) {
        if (display_ == nullptr) return;
        Open().Add(this);
        XSetIOErrorExitHandler(display_, &Connection::OnLost, this);
        for (int code = 1; code <= 255; ++code) {
            XESetWireToError(display_, code, &Connection::OnError);
        }
    }
    ~Connection() {
        if (display_ == nullptr) return;
        XCloseDisplay(display_);  // may still take errors
        Open().Remove(this);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    [[nodiscard]] Display* Get() const { return lost_ ? nullptr : display_; }

    void ClearErrors() { errors_ = 0; }

    // Whether everything sent since the last call succeeded.
    [[nodiscard]] bool Succeeded() {
        if (display_ == nullptr || lost_) return false;
        XSync(display_, False);
        const bool ok = errors_ == 0 && !lost_;
        errors_ = 0;
        return ok;
    }

private:
    // The wire-to-error hook is handed the display only, so the connection is found by it.
    // Not a thread_local: in a dlopened module that is a dynamic TLS block, and the sanitizer
    // build's leak checker misreads such a block when the heap put it 16 bytes into a page.
    class OpenConnections {
    public:
        void Add(Connection* connection) {
            const std::lock_guard lock(mutex_);
            connections_.push_back(connection);
        }
        void Remove(Connection* connection) {
            const std::lock_guard lock(mutex_);
            std::erase(connections_, connection);
        }
        // The newest first: a display closed on one thread may come back from the next
        // XOpenDisplay on another before the first has removed its connection.
        void CountError(Display* display) {
            const std::lock_guard lock(mutex_);
            const auto found =
                std::find_if(connections_.rbegin(), connections_.rend(),
                             [display](const Connection* c) { return c->display_ == display; });
            if (found != connections_.rend()) ++(*found)->errors_;
        }

    private:
        std::mutex mutex_;
        std::vector<Connection*> connections_;
    };

    static OpenConnections& Open() {
        static OpenConnections open;
        return open;
    }

    static Bool OnError(Display* display, XErrorEvent* /*host*/, xError* /*wire*/) {
        Open().CountError(display);
        return False;  // dropped: the process-wide handler would end the program
    }
    static void OnLost(Display* /*display*/, void* self) {
        static_cast<Connection*>(self)->lost_ = true;
    }

    Display* display_;
    int errors_ = 0;  // the hook runs on the thread that makes the calls
    bool lost_ = false;
};

struct DeviceInfoFree {
    void operator()(XIDeviceInfo* info) const { XIFreeDeviceInfo(info); }
};

bool HasXInput2(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return false;
    int major = 2;
    int minor = 0;
    return XIQueryVersion(display, &major, &minor) == Success;
}

// The property's type when the device has it (None when it does not).
Atom PropertyType(Display* display, int device, Atom property, int& format) {
    Atom type = None;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    format = 0;
    const Status status = XIGetProperty(display, device, property, 0, 1, False, AnyPropertyType,
                                        &type, &format, &items, &after, &data);
    if (data != nullptr) XFree(data);
    return status == Success && items > 0 ? type : None;
}

int SetLibinputAccelSpeed(Connection& connection, float speed) {
    Display* display = connection.Get();
    // Only existing atoms: a server without libinput devices never had these names.
    const Atom speedProperty = XInternAtom(display, "libinput Accel Speed", True);
    if (speedProperty == None || !HasXInput2(display)) return 0;
    const Atom floatType = XInternAtom(display, "FLOAT", False);
    const Atom tapping = XInternAtom(display, "libinput Tapping Enabled", True);

    int count = 0;
    const std::unique_ptr<XIDeviceInfo, DeviceInfoFree> devices(
        XIQueryDevice(display, XIAllDevices, &count));
    if (!devices) return 0;
    int changed = 0;
    for (int i = 0; i < count; ++i) {
        const XIDeviceInfo& device = devices.get()[i];
        if (device.use != XISlavePointer && device.use != XIFloatingSlave) continue;
        int format = 0;
        if (PropertyType(display, device.deviceid, speedProperty, format) != floatType ||
            format != 32) {
            continue;
        }
        if (tapping != None && PropertyType(display, device.deviceid, tapping, format) != None) {
            continue;  // a touchpad: the profile is the mouse's
        }
        connection.ClearErrors();  // a failed query above concerns that query only
        // XInput2 carries 32-bit items as they are (not as longs).
        std::uint32_t bits = std::bit_cast<std::uint32_t>(speed);
        XIChangeProperty(display, device.deviceid, speedProperty, floatType, 32, PropModeReplace,
                         reinterpret_cast<unsigned char*>(&bits), 1);
        if (connection.Succeeded()) ++changed;
    }
    return changed;
}

}  // namespace

std::unique_ptr<X11MouseSettings> X11MouseSettings::Create(const std::string& displayName) {
    const Connection probe(displayName);
    if (probe.Get() == nullptr) return nullptr;
    return std::make_unique<X11MouseSettings>(displayName);
}

void X11MouseSettings::SetAcceleration(int threshold1, int /*threshold2*/, int level) {
    const std::lock_guard lock(mutex_);
    const Connection connection(displayName_);
    if (connection.Get() == nullptr) return;
    const CorePointerAcceleration accel = CorePointerAccelerationOf(threshold1, level);
    XChangePointerControl(connection.Get(), True, True, accel.numerator, accel.denominator,
                          accel.threshold);
}  // closing the connection sends the request and takes any error

void X11MouseSettings::SetPointerSpeed(int speed) {
    const std::lock_guard lock(mutex_);
    Connection connection(displayName_);
    speedDevices_ =
        connection.Get() == nullptr
            ? 0
            : SetLibinputAccelSpeed(connection, static_cast<float>(NormalizedPointerSpeed(speed)));
}

void X11MouseSettings::SetWheelScrollLines(int /*lines*/) {}

void X11MouseSettings::SetDoubleClickTime(int /*milliseconds*/) {}

int X11MouseSettings::SpeedDevicesLastSet() const {
    const std::lock_guard lock(mutex_);
    return speedDevices_;
}

}  // namespace zor
