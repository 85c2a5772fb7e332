<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Birthday</name>
    <message numerus="yes">
        <source>Birthday today, turns %n</source>
        <translation>
            <numerusform>Birthday today, turns %n</numerusform>
            <numerusform>Birthday today, turns %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Birthday tomorrow, turns %n</source>
        <translation>
            <numerusform>Birthday tomorrow, turns %n</numerusform>
            <numerusform>Birthday tomorrow, turns %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Birthday on %1, turns %n</source>
        <translation>
            <numerusform>Birthday on %1, turns %n</numerusform>
            <numerusform>Birthday on %1, turns %n</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message numerus="yes">
        <source>%1 is missing, but this file beside it holds a roster saved on %2 at %3, %n persons: most likely your last saved roster, left by a save that was cut off.

%4</source>
        <translation>
            <numerusform>%1 is missing, but this file beside it holds a roster saved on %2 at %3, %n person: most likely your last saved roster, left by a save that was cut off.

%4</numerusform>
            <numerusform>%1 is missing, but this file beside it holds a roster saved on %2 at %3, %n persons: most likely your last saved roster, left by a save that was cut off.

%4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>(%n older such files beside it stay as they are.)</source>
        <translation>
            <numerusform>(One older such file beside it stays as it is.)</numerusform>
            <numerusform>(%n older such files beside it stay as they are.)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TImportForm</name>
    <message numerus="yes">
        <source>%1 of %n new persons chosen</source>
        <translation>
            <numerusform>%1 of %n new person chosen</numerusform>
            <numerusform>%1 of %n new persons chosen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The first reminder falls due in %n days.</source>
        <translation>
            <numerusform>The first reminder falls due in %n day.</numerusform>
            <numerusform>The first reminder falls due in %n days.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Their first reminders are spread over the next %n days, at most %1 a day.</source>
        <translation>
            <numerusform>Their first reminders are spread over the next day, at most %1 a day.</numerusform>
            <numerusform>Their first reminders are spread over the next %n days, at most %1 a day.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message numerus="yes">
        <source>%n skipped: those names are in the roster already, or earlier in the file</source>
        <translation>
            <numerusform>%n skipped: that name is in the roster already, or earlier in the file</numerusform>
            <numerusform>%n skipped: those names are in the roster already, or earlier in the file</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n without a name, skipped</source>
        <translation>
            <numerusform>%n without a name, skipped</numerusform>
            <numerusform>%n without a name, skipped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n persons added</source>
        <translation>
            <numerusform>%n person added</numerusform>
            <numerusform>%n persons added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n persons exported to %1</source>
        <translation>
            <numerusform>%n person exported to %1</numerusform>
            <numerusform>%n persons exported to %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1&apos;s interval of %n days there, not taken</source>
        <translation>
            <numerusform>%1&apos;s interval of %n day there, not taken</numerusform>
            <numerusform>%1&apos;s interval of %n days there, not taken</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more changes</source>
        <translation>
            <numerusform>%n more change</numerusform>
            <numerusform>%n more changes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 lies beside %2: a copy %3 kept when the file was changed on two computers at once. It holds %n persons: %4 not in your roster, %5 with a later contact than yours.</source>
        <translation>
            <numerusform>%1 lies beside %2: a copy %3 kept when the file was changed on two computers at once. It holds %n person: %4 not in your roster, %5 with a later contact than yours.</numerusform>
            <numerusform>%1 lies beside %2: a copy %3 kept when the file was changed on two computers at once. It holds %n persons: %4 not in your roster, %5 with a later contact than yours.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n with a name in a character set Pelnor cannot read, skipped</source>
        <translation>
            <numerusform>%n with a name in a character set Pelnor cannot read, skipped</numerusform>
            <numerusform>%n with a name in a character set Pelnor cannot read, skipped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n with a name longer than %1 characters, skipped</source>
        <translation>
            <numerusform>%n with a name longer than %1 characters, skipped</numerusform>
            <numerusform>%n with a name longer than %1 characters, skipped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The persons after the value Pelnor could not read in the data file are not in the export: the %n lines from that value on are kept unread, as they were.</source>
        <translation>
            <numerusform>The persons after the value Pelnor could not read in the data file are not in the export: the %n line from that value on is kept unread, as it was.</numerusform>
            <numerusform>The persons after the value Pelnor could not read in the data file are not in the export: the %n lines from that value on are kept unread, as they were.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new persons</source>
        <translation>
            <numerusform>%n new person</numerusform>
            <numerusform>%n new persons</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n birthdays to add to persons you have, who have none</source>
        <translation>
            <numerusform>%n birthday to add to a person you have, who has none</numerusform>
            <numerusform>%n birthdays to add to persons you have, who have none</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n birthdays added to persons you have</source>
        <translation>
            <numerusform>%n birthday added to a person you have</numerusform>
            <numerusform>%n birthdays added to persons you have</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Add the %n birthdays to persons you have?</source>
        <translation>
            <numerusform>Add the birthday to the person you have?</numerusform>
            <numerusform>Add the %n birthdays to persons you have?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TMessForm</name>
    <message numerus="yes">
        <source>%n persons due</source>
        <translation>
            <numerusform>%n person due</numerusform>
            <numerusform>%n persons due</numerusform>
        </translation>
    </message>
</context>
</TS>
