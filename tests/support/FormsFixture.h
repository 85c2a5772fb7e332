// The three windows created as the program creates them, around a data file
// in a temporary folder, at a fixed moment, with the error box captured.
#pragma once

#include "forms/EditFormU.h"
#include "support/TestMoment.h"
#include "forms/MainFormU.h"
#include "forms/MessFormU.h"

#include "platform/gui/Application.h"
#include "roster/Clock.h"
#include "roster/Collation.h"
#include "roster/FormatSettings.h"

#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>

struct FixtureOptions {
    bool alert = false;                  // create the reminder window first
    std::optional<std::string> data;     // the data file's bytes; none: no file
    double now = test::TestMoment;
    roster::FormatSettings formats = {}; // the user's regional formats
    // The user's interface language, whose catalogue the windows are made with.
    QLocale language = QLocale(QLocale::English, QLocale::UnitedStates);
};

class FormsFixture {
public:
    explicit FormsFixture(const FixtureOptions& options = {});
    ~FormsFixture();
    FormsFixture(const FormsFixture&) = delete;
    FormsFixture& operator=(const FormsFixture&) = delete;

    std::string DataPath() const;
    std::string ReadData() const;        // "" when there is no file
    void WriteData(const std::string& bytes) const;

    roster::FixedClock clock;
    roster::AsciiCollation collation;
    QTemporaryDir dir;
    QStringList errors;                  // texts the error box would have shown
    QStringList errorTitles;
    QStringList errorDescriptions;       // what a screen reader is told besides
    std::unique_ptr<platform::TApplication> application;
};

// Runs `action` on the modal window once it is showing (from the event loop),
// so a test can drive a dialog that a handler opens modally. A wait still
// open when the fixture goes ends with it.
void WhenModal(std::function<void(QWidget* modal)> action);

// A data file's block for one person.
std::string Block(const std::string& name, int interval, const std::string& lastContact);
