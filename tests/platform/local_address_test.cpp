#include "platform/local_address.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>

namespace zor {
namespace {

TEST(LocalAddress, TakesOnlyPathsTheKernelReadsAsGiven) {
    const std::string longest(sizeof(sockaddr_un::sun_path) - 1, 'a');  // room for the NUL
    struct Case {
        std::string path;
        bool taken;
    };
    const Case cases[] = {
        {"/run/user/1000/zor/sim", true},
        {longest, true},
        {longest + "a", false},                     // would lose its terminating NUL
        {"", false},                                // the kernel would autobind an abstract name
        {std::string("/tmp/zor\0sim", 12), false},  // the kernel would stop at the NUL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "path of " << c.path.size() << " bytes");
        errno = 0;
        const std::optional<sockaddr_un> address = LocalAddress(c.path);
        ASSERT_EQ(address.has_value(), c.taken);
        if (c.taken) {
            EXPECT_EQ(address->sun_family, AF_UNIX);
            EXPECT_EQ(std::string(address->sun_path), c.path);
        } else {
            EXPECT_EQ(errno, ENAMETOOLONG);
        }
    }
}

}  // namespace
}  // namespace zor
