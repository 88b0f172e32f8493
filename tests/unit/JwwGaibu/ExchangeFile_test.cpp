#include <gtest/gtest.h>

#include <string>

#include "JwwGaibu/JwwGaibu.h"
#include "MyFunc/PlatformInternal.h"

namespace {

std::u16string gExecutable;
std::u16string FakeExecutable() { return gExecutable; }

}  // namespace

// The exchange file lies in the running program's folder; where the
// system gives no folder, there is none rather than a guess.
TEST(ExchangeFile, BesideTheRunningProgramOrNone) {
    const struct {
        std::u16string executable, expected;
    } cases[] = {
        {u"/opt/tools/hello", u"/opt/tools/JWC_TEMP.TXT"},
        {u"/hello", u"/JWC_TEMP.TXT"},
        {u"/opt/外部 変形/hello", u"/opt/外部 変形/JWC_TEMP.TXT"},
        {u"hello", u""},  // a bare name: no folder known
        {u"", u""},       // the system cannot tell
    };
    plat::SetExecutablePathProbe(FakeExecutable);
    for (const auto& c : cases) {
        gExecutable = c.executable;
        EXPECT_EQ(jww::ExchangeFile(), c.expected);
    }
    plat::SetExecutablePathProbe(nullptr);
    // The real program: the file in the test program's own folder.
    const std::u16string real = jww::ExchangeFile();
    const std::u16string name = u"JWC_TEMP.TXT";
    ASSERT_TRUE(real.ends_with(name));
    const std::u16string folder = real.substr(0, real.size() - name.size());
    EXPECT_FALSE(folder.empty());
    EXPECT_TRUE(plat::ExecutablePath().starts_with(folder));
}
