// The user changes the regional settings while the program runs: Windows
// broadcasts WM_SETTINGCHANGE "intl", and the formats are read again from
// then on. The change is made in this process (another process's change does
// not reach Wine's copy of the settings here), and the message goes through
// the filters Qt runs on each message a window of the program receives.
#include "platform/core/Environment.h"

#include "platform/core/windows/WindowsApi.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

struct Setting {
    LCTYPE type;
    std::wstring value;
};

// The user's settings as they were, put back at the end.
class RegionalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (Setting& setting : saved_) {
            std::array<wchar_t, 80> buffer{};
            ::GetLocaleInfoW(LOCALE_USER_DEFAULT, setting.type, buffer.data(), static_cast<int>(buffer.size()));
            setting.value = buffer.data();
        }
        Set(L".", L"M/d/yyyy");
    }

    void TearDown() override
    {
        for (const Setting& setting : saved_)
            ::SetLocaleInfoW(LOCALE_USER_DEFAULT, setting.type, setting.value.c_str());
    }

    static void Set(const wchar_t* decimal, const wchar_t* shortDate)
    {
        ASSERT_TRUE(::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal));
        ASSERT_TRUE(::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, shortDate));
    }

    // What the running program hears of a change: the broadcast's message,
    // through the filters Qt runs on every message it receives.
    static void Broadcast(const wchar_t* area)
    {
        MSG message{};
        message.message = WM_SETTINGCHANGE;
        message.lParam = reinterpret_cast<LPARAM>(area);
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message, &result);
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    std::array<Setting, 2> saved_{{{LOCALE_SDECIMAL, {}}, {LOCALE_SSHORTDATE, {}}}};
};

TEST_F(RegionalSettingsTest, AnIntlBroadcastReadsTheFormatsAgain)
{
    int argc = 1;
    char name[] = "RegionalSettingsWindowsTest";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    platform::WatchLocaleChanges();
    ASSERT_EQ(platform::CurrentFormats().DecimalSeparator, '.');
    ASSERT_EQ(platform::CurrentFormats().ShortDateFormat, "m/d/yyyy");

    Set(L",", L"dd.MM.yyyy");
    Broadcast(L"Environment");
    EXPECT_EQ(platform::CurrentFormats().DecimalSeparator, '.') << "only a change of regional settings counts";

    Broadcast(L"intl");
    EXPECT_EQ(platform::CurrentFormats().DecimalSeparator, ',');
    EXPECT_EQ(platform::CurrentFormats().ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(platform::CurrentFormats().DateSeparator, '.');
}

} // namespace
