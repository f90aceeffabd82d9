/*
 * Runs zorctl doctor as a real process against the virtual mouse, first plugged in and then
 * unplugged, and checks its exit code, its text and its JSON.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <string>

#include "tests/cli/run_zorctl.h"
#include "tests/cli/zorsim_fixture.h"

namespace zor::test {
namespace {

class ZorctlDoctorProcess : public ZorsimTest {};

TEST_F(ZorctlDoctorProcess, ReadyWithTheVirtualMouseAndItsCodeWhenItIsGone) {
    const RunResult ready = RunZorctl("doctor");
    EXPECT_EQ(ready.exitCode, 0) << ready.output;
    EXPECT_NE(ready.output.find("backend: sim (ZOR_HID_BACKEND=sim)\n"), std::string::npos)
        << ready.output;
    EXPECT_NE(ready.output.find("ready: the virtual mouse answers\n"), std::string::npos)
        << ready.output;

    ASSERT_EQ(Ctl("unplug").exitCode, 0);
    const RunResult gone = RunZorctl("doctor --json");
    // The process and the exit_code field of its JSON must give the same number, so a script can
    // rely on either.
    EXPECT_EQ(gone.exitCode, 36) << gone.output;
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(gone.output)).object();
    EXPECT_EQ(json["exit_code"].toInt(), 36) << gone.output;
    EXPECT_EQ(json["backend"].toString(), "sim");
    EXPECT_FALSE(json["fix"].toString().isEmpty());

    // An option doctor does not know is a usage error, not a diagnosis.
    EXPECT_EQ(RunZorctl("doctor --verbose").exitCode, 2);
}

}  // namespace
}  // namespace zor::test
