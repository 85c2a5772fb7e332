<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Birthday</name>
    <message numerus="yes">
        <source>Birthday today, turns %n</source>
        <translation>
            <numerusform>Heute Geburtstag, wird %n</numerusform>
            <numerusform>Heute Geburtstag, wird %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Birthday today</source>
        <translation>Heute Geburtstag</translation>
    </message>
    <message numerus="yes">
        <source>Birthday tomorrow, turns %n</source>
        <translation>
            <numerusform>Morgen Geburtstag, wird %n</numerusform>
            <numerusform>Morgen Geburtstag, wird %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Birthday tomorrow</source>
        <translation>Morgen Geburtstag</translation>
    </message>
    <message numerus="yes">
        <source>Birthday on %1, turns %n</source>
        <translation>
            <numerusform>Geburtstag am %1, wird %n</numerusform>
            <numerusform>Geburtstag am %1, wird %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Birthday on %1</source>
        <translation>Geburtstag am %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>EditForm</name>
    <message>
        <source>Edit Person</source>
        <translation>Person bearbeiten</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>Last contact</source>
        <translation>Letzter Kontakt</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete person</source>
        <translation>Person löschen</translation>
    </message>
    <message>
        <source>Remind from</source>
        <translation>Erinnern ab</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Geburtstag</translation>
    </message>
</context>
<context>
    <name>ImportForm</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Choose all</source>
        <translation>Alle wählen</translation>
    </message>
    <message>
        <source>Choose none</source>
        <translation>Keine wählen</translation>
    </message>
    <message>
        <source>Interval in days</source>
        <translation>Intervall in Tagen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Choose whom to add</source>
        <translation>Wählen, wen Sie hinzufügen</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>Add new person</source>
        <translation>Neue Person hinzufügen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>by Name</source>
        <translation>nach Name</translation>
    </message>
    <message>
        <source>by next contact date</source>
        <translation>nach nächstem Kontakt</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Messages (&quot;Pelnor.exe -m&quot;)</source>
        <translation>Meldungen („Pelnor.exe -m“)</translation>
    </message>
    <message>
        <source>What is PELNOR?</source>
        <translation>Was ist PELNOR?</translation>
    </message>
    <message>
        <source>You have friends you don&apos;t see very often?
Or other people you&apos;d like to stay in touch 
with? 

And you&apos;re so forgetful (like me) that you 
never mail, write or call them in time? Then 
this program is for you: PELNOR - The 
Quorvane.

For each person enter their name, the date 
you last contacted them and the frequency in 
which you would like to keep in touch 
(contact interval in days). Pelnor automatically 
calculates when you should drop them a line 
again.

Put &quot;Pelnor.exe -m&quot; in your Startup folder 
(Autostart) and Pelnor will automatically inform 
you if it&apos;s time to contact somebody.

Pelnor was written by its developers and is 
built on the Qt toolkit. It comes with no 
warranty of any kind; use it at your own risk. 
Your data stays in the file pelnor.txt beside 
the program: keep a copy of it if your 
contacts matter to you.</source>
        <translation>Sie haben Freunde, die Sie nur selten
sehen? Oder andere Menschen, mit denen
Sie in Kontakt bleiben möchten?

Und Sie sind so vergesslich (wie ich),
dass Sie ihnen nie rechtzeitig mailen,
schreiben oder sie anrufen? Dann ist
dieses Programm für Sie: PELNOR - The
Quorvane.

Geben Sie für jede Person den Namen
ein, das Datum Ihres letzten Kontakts
und wie oft Sie mit ihr in Kontakt
bleiben möchten (Kontaktintervall in
Tagen). Pelnor berechnet automatisch,
wann Sie sich wieder bei ihr melden
sollten.

Legen Sie „Pelnor.exe -m“ in Ihren
Autostart-Ordner, und Pelnor sagt Ihnen
automatisch Bescheid, wenn es Zeit ist,
sich bei jemandem zu melden.

Pelnor wurde von seinen Entwicklern
geschrieben und baut auf dem Qt-Toolkit
auf. Es wird ohne jede Gewährleistung
geliefert; die Nutzung erfolgt auf
eigene Gefahr. Ihre Daten bleiben in
der Datei pelnor.txt neben dem
Programm: Bewahren Sie eine Kopie davon
auf, wenn Ihnen Ihre Kontakte wichtig
sind.</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Address book</source>
        <translation>Adressbuch</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importieren …</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportieren …</translation>
    </message>
</context>
<context>
    <name>MessForm</name>
    <message>
        <source>Keep in touch with...</source>
        <translation>In Kontakt bleiben mit …</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Starten</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message numerus="yes">
        <source>%1 is missing, but this file beside it holds a roster saved on %2 at %3, %n persons: most likely your last saved roster, left by a save that was cut off.

%4</source>
        <translation>
            <numerusform>%1 fehlt, aber diese Datei daneben enthält eine am %2 um %3 gespeicherte Liste mit %n Person: höchstwahrscheinlich Ihre zuletzt gespeicherte Liste, übrig geblieben von einem abgebrochenen Speichervorgang.

%4</numerusform>
            <numerusform>%1 fehlt, aber diese Datei daneben enthält eine am %2 um %3 gespeicherte Liste mit %n Personen: höchstwahrscheinlich Ihre zuletzt gespeicherte Liste, übrig geblieben von einem abgebrochenen Speichervorgang.

%4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>(%n older such files beside it stay as they are.)</source>
        <translation>
            <numerusform>(Eine ältere Datei dieser Art daneben bleibt unverändert.)</numerusform>
            <numerusform>(%n ältere Dateien dieser Art daneben bleiben unverändert.)</numerusform>
        </translation>
    </message>
    <message>
        <source>Use it as your data file? Yes renames it to %1. No changes nothing and ends Pelnor; to use that file later, rename it to %1 yourself.</source>
        <translation>Diese Datei als Ihre Datendatei verwenden? „Ja“ benennt sie in %1 um. „Nein“ ändert nichts und beendet Pelnor; um die Datei später zu verwenden, benennen Sie sie selbst in %1 um.</translation>
    </message>
    <message>
        <source>Another Pelnor works on this data file but does not answer; nothing was read or written.</source>
        <translation>Ein anderes Pelnor arbeitet mit dieser Datendatei, antwortet aber nicht; es wurde nichts gelesen oder geschrieben.</translation>
    </message>
</context>
<context>
    <name>TEditForm</name>
    <message>
        <source>The name, contact interval and last contact of one person</source>
        <translation>Name, Kontaktintervall und letzter Kontakt einer Person</translation>
    </message>
    <message>
        <source>Interval in days</source>
        <translation>Intervall in Tagen</translation>
    </message>
    <message>
        <source>Empty: reminded whenever due</source>
        <translation>Leer: Erinnerung, sobald fällig</translation>
    </message>
    <message>
        <source>Shown in the reminder</source>
        <translation>Wird in der Erinnerung angezeigt</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>%1; the year may be left out, as %2</source>
        <translation>%1; das Jahr kann fehlen, etwa %2</translation>
    </message>
</context>
<context>
    <name>TImportForm</name>
    <message>
        <source>New persons</source>
        <translation>Neue Personen</translation>
    </message>
    <message>
        <source>Checks every name shown</source>
        <translation>Hakt jeden angezeigten Namen an</translation>
    </message>
    <message>
        <source>Unchecks every name shown</source>
        <translation>Entfernt den Haken bei jedem angezeigten Namen</translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation>%1 von %2 angezeigt</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n new persons chosen</source>
        <translation>
            <numerusform>%1 von %n neuen Person gewählt</numerusform>
            <numerusform>%1 von %n neuen Personen gewählt</numerusform>
        </translation>
    </message>
    <message>
        <source>Check the persons to keep in touch with.</source>
        <translation>Haken Sie an, mit wem Sie in Kontakt bleiben möchten.</translation>
    </message>
    <message numerus="yes">
        <source>The first reminder falls due in %n days.</source>
        <translation>
            <numerusform>Die erste Erinnerung ist in %n Tag fällig.</numerusform>
            <numerusform>Die erste Erinnerung ist in %n Tagen fällig.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Their first reminders are spread over the next %n days, at most %1 a day.</source>
        <translation>
            <numerusform>Die ersten Erinnerungen verteilen sich auf den nächsten Tag, höchstens %1 pro Tag.</numerusform>
            <numerusform>Die ersten Erinnerungen verteilen sich auf die nächsten %n Tage, höchstens %1 pro Tag.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, not checked</source>
        <translation>%1, nicht aktiviert</translation>
    </message>
    <message>
        <source>%1, checked</source>
        <translation>%1, aktiviert</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>This file is not an address book Pelnor can read: it holds binary data, not text.</source>
        <translation>Diese Datei ist kein Adressbuch, das Pelnor lesen kann: Die Datei enthält Binärdaten statt Text.</translation>
    </message>
    <message>
        <source>This file is not an address book Pelnor can read: it is empty.</source>
        <translation>Diese Datei ist kein Adressbuch, das Pelnor lesen kann: Die Datei ist leer.</translation>
    </message>
    <message>
        <source>This file is not an address book Pelnor can read: it holds no contacts.</source>
        <translation>Diese Datei ist kein Adressbuch, das Pelnor lesen kann: Die Datei enthält keine Kontakte.</translation>
    </message>
    <message>
        <source>This file is not an address book Pelnor can read: it is neither a vCard file nor a CSV file with a column of names (&quot;Name&quot;, or &quot;First Name&quot; and &quot;Last Name&quot;).</source>
        <translation>Diese Datei ist kein Adressbuch, das Pelnor lesen kann: Die Datei ist weder eine vCard-Datei noch eine CSV-Datei mit einer Spalte für Namen („Name“ oder „First Name“ und „Last Name“).</translation>
    </message>
    <message>
        <source>Cannot import %1.
%2</source>
        <translation>%1 kann nicht importiert werden.
%2</translation>
    </message>
    <message>
        <source>The file is larger than any address book (%1 MB).</source>
        <translation>Die Datei ist größer als jedes Adressbuch (%1 MB).</translation>
    </message>
    <message>
        <source>%1:</source>
        <translation>%1:</translation>
    </message>
    <message numerus="yes">
        <source>%n skipped: those names are in the roster already, or earlier in the file</source>
        <translation>
            <numerusform>%n übersprungen: Dieser Name steht schon in Ihrer Liste oder weiter oben in der Datei</numerusform>
            <numerusform>%n übersprungen: Diese Namen stehen schon in Ihrer Liste oder weiter oben in der Datei</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n without a name, skipped</source>
        <translation>
            <numerusform>%n ohne Namen, übersprungen</numerusform>
            <numerusform>%n ohne Namen, übersprungen</numerusform>
        </translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Address books (*.vcf *.vcard *.csv);;vCard files (*.vcf *.vcard);;CSV files (*.csv);;All files (*)</source>
        <translation>Adressbücher (*.vcf *.vcard *.csv);;vCard-Dateien (*.vcf *.vcard);;CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1

Nothing was added.</source>
        <translation>%1

Es wurde niemand hinzugefügt.</translation>
    </message>
    <message>
        <source>%1

%2</source>
        <translation>%1

%2</translation>
    </message>
    <message numerus="yes">
        <source>%n persons added</source>
        <translation>
            <numerusform>%n Person hinzugefügt</numerusform>
            <numerusform>%n Personen hinzugefügt</numerusform>
        </translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Cannot write %1.
Pelnor keeps its roster there; choose another name.</source>
        <translation>%1 kann nicht geschrieben werden.
Dort bewahrt Pelnor seine Liste auf; wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>Cannot write %1.
%2</source>
        <translation>%1 kann nicht geschrieben werden.
%2</translation>
    </message>
    <message numerus="yes">
        <source>%n persons exported to %1</source>
        <translation>
            <numerusform>%n Person nach %1 exportiert</numerusform>
            <numerusform>%n Personen nach %1 exportiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 lies beside %2: a copy %3 kept when the file was changed on two computers at once. It holds %n persons: %4 not in your roster, %5 with a later contact than yours.</source>
        <translation>
            <numerusform>Neben %2 liegt %1: eine Kopie, die %3 angelegt hat, als die Datei auf zwei Computern zugleich geändert wurde. Die Kopie enthält %n Person: %4 nicht in Ihrer Liste, %5 mit einem späteren Kontakt als bei Ihnen.</numerusform>
            <numerusform>Neben %2 liegt %1: eine Kopie, die %3 angelegt hat, als die Datei auf zwei Computern zugleich geändert wurde. Die Kopie enthält %n Personen: %4 nicht in Ihrer Liste, %5 mit einem späteren Kontakt als bei Ihnen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Merge it into your roster? Yes adds what it holds that your roster lacks, saves, and renames the copy to %1. No changes nothing.</source>
        <translation>In Ihre Liste übernehmen? „Ja“ fügt hinzu, was Ihrer Liste fehlt, speichert und benennt die Kopie in %1 um. „Nein“ ändert nichts.</translation>
    </message>
    <message>
        <source>%1 added</source>
        <translation>%1 hinzugefügt</translation>
    </message>
    <message>
        <source>%1 kept, as changed there</source>
        <translation>%1 behalten, da dort geändert</translation>
    </message>
    <message>
        <source>%1 deleted</source>
        <translation>%1 gelöscht</translation>
    </message>
    <message>
        <source>%1 kept, as changed here</source>
        <translation>%1 behalten, da hier geändert</translation>
    </message>
    <message>
        <source>a contact with %1</source>
        <translation>ein Kontakt mit %1</translation>
    </message>
    <message>
        <source>the last contact with %1</source>
        <translation>der letzte Kontakt mit %1</translation>
    </message>
    <message>
        <source>%1 put off until tomorrow</source>
        <translation>%1 auf morgen verschoben</translation>
    </message>
    <message>
        <source>%1 no longer put off</source>
        <translation>%1 nicht mehr verschoben</translation>
    </message>
    <message>
        <source>the interval of %1</source>
        <translation>das Intervall von %1</translation>
    </message>
    <message numerus="yes">
        <source>%1&apos;s interval of %n days there, not taken</source>
        <translation>
            <numerusform>das dortige Intervall von %1 (%n Tag), nicht übernommen</numerusform>
            <numerusform>das dortige Intervall von %1 (%n Tage), nicht übernommen</numerusform>
        </translation>
    </message>
    <message>
        <source>the note on %1</source>
        <translation>die Notiz zu %1</translation>
    </message>
    <message>
        <source>the note on %1 there, kept after this one</source>
        <translation>die dortige Notiz zu %1, hinter der hiesigen behalten</translation>
    </message>
    <message numerus="yes">
        <source>%n more changes</source>
        <translation>
            <numerusform>%n weitere Änderung</numerusform>
            <numerusform>%n weitere Änderungen</numerusform>
        </translation>
    </message>
    <message>
        <source>From another copy of the file: %1</source>
        <translation>Aus einer anderen Kopie der Datei: %1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 (note)</source>
        <translation>%1 (Notiz)</translation>
    </message>
    <message>
        <source>Persons</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Meldungen</translation>
    </message>
    <message>
        <source>Everyone you keep in touch with, and when each is next due</source>
        <translation>Alle, mit denen Sie in Kontakt bleiben, und wann der nächste Kontakt jeweils fällig ist</translation>
    </message>
    <message>
        <source>All %1 shown</source>
        <translation>Alle %1 angezeigt</translation>
    </message>
    <message>
        <source>Adds the persons of a vCard or CSV file</source>
        <translation>Fügt die Personen einer vCard- oder CSV-Datei hinzu</translation>
    </message>
    <message>
        <source>Writes everyone to a CSV file</source>
        <translation>Schreibt alle in eine CSV-Datei</translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, overdue</source>
        <translation>%1, überfällig</translation>
    </message>
    <message>
        <source>No persons</source>
        <translation>Keine Personen</translation>
    </message>
    <message>
        <source>%1, row %2 of %3</source>
        <translation>%1, Zeile %2 von %3</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>Last contact</source>
        <translation>Letzter Kontakt</translation>
    </message>
    <message>
        <source>Next contact</source>
        <translation>Nächster Kontakt</translation>
    </message>
    <message>
        <source>The data file was emptied by another program or on another computer; everyone here is kept and saved to it.</source>
        <translation>Die Datendatei wurde von einem anderen Programm oder auf einem anderen Computer geleert; alle hier bleiben erhalten und werden wieder darin gespeichert.</translation>
    </message>
    <message>
        <source>This file is not an address book Pelnor can read: a quoted field opened on line %1 never closes.</source>
        <translation>Diese Datei ist kein Adressbuch, das Pelnor lesen kann: Ein in Zeile %1 begonnenes Feld in Anführungszeichen wird nie geschlossen.</translation>
    </message>
    <message>
        <source>This file is not an address book Pelnor can read: it is in a character set Pelnor cannot read.</source>
        <translation>Diese Datei ist kein Adressbuch, das Pelnor lesen kann: Sie ist in einem Zeichensatz geschrieben, den Pelnor nicht lesen kann.</translation>
    </message>
    <message numerus="yes">
        <source>%n with a name in a character set Pelnor cannot read, skipped</source>
        <translation>
            <numerusform>%n mit einem Namen in einem Zeichensatz, den Pelnor nicht lesen kann, übersprungen</numerusform>
            <numerusform>%n mit Namen in einem Zeichensatz, den Pelnor nicht lesen kann, übersprungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n with a name longer than %1 characters, skipped</source>
        <translation>
            <numerusform>%n mit einem Namen länger als %1 Zeichen, übersprungen</numerusform>
            <numerusform>%n mit Namen länger als %1 Zeichen, übersprungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The persons after the value Pelnor could not read in the data file are not in the export: the %n lines from that value on are kept unread, as they were.</source>
        <translation>
            <numerusform>Die Personen nach dem Wert, den Pelnor in der Datendatei nicht lesen konnte, sind nicht im Export: Die %n Zeile ab diesem Wert bleibt ungelesen, wie sie war.</numerusform>
            <numerusform>Die Personen nach dem Wert, den Pelnor in der Datendatei nicht lesen konnte, sind nicht im Export: Die %n Zeilen ab diesem Wert bleiben ungelesen, wie sie waren.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new persons</source>
        <translation>
            <numerusform>%n neue Person</numerusform>
            <numerusform>%n neue Personen</numerusform>
        </translation>
    </message>
    <message>
        <source>the birthday of %1</source>
        <translation>der Geburtstag von %1</translation>
    </message>
    <message>
        <source>%1&apos;s birthday there, not taken</source>
        <translation>der dortige Geburtstag von %1, nicht übernommen</translation>
    </message>
    <message numerus="yes">
        <source>%n birthdays to add to persons you have, who have none</source>
        <translation>
            <numerusform>%n Geburtstag für eine Person Ihrer Liste, die noch keinen hat</numerusform>
            <numerusform>%n Geburtstage für Personen Ihrer Liste, die noch keinen haben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n birthdays added to persons you have</source>
        <translation>
            <numerusform>%n Geburtstag bei einer Person Ihrer Liste eingetragen</numerusform>
            <numerusform>%n Geburtstage bei Personen Ihrer Liste eingetragen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Add the %n birthdays to persons you have?</source>
        <translation>
            <numerusform>Den Geburtstag bei der Person Ihrer Liste eintragen?</numerusform>
            <numerusform>Die %n Geburtstage bei Personen Ihrer Liste eintragen?</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>%1 (birthday)</source>
        <translation>%1 (Geburtstag)</translation>
    </message>
    <message>
        <source>%1 (note, birthday)</source>
        <translation>%1 (Notiz, Geburtstag)</translation>
    </message>
</context>
<context>
    <name>TMessForm</name>
    <message>
        <source>Nobody is due</source>
        <translation>Niemand ist fällig</translation>
    </message>
    <message numerus="yes">
        <source>%n persons due</source>
        <translation>
            <numerusform>%n Person fällig</numerusform>
            <numerusform>%n Personen fällig</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, contact recorded</source>
        <translation>%1, Kontakt eingetragen</translation>
    </message>
    <message>
        <source>Contact with %1 recorded.</source>
        <translation>Kontakt mit %1 eingetragen.</translation>
    </message>
    <message>
        <source>%1, reminded again from %2</source>
        <translation>%1, erneute Erinnerung ab %2</translation>
    </message>
    <message>
        <source>%1 is reminded again from %2.</source>
        <translation>An %1 wird ab %2 wieder erinnert.</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Contact for %1 undone; %1 is due again.</source>
        <translation>Kontakt mit %1 rückgängig gemacht; %1 ist wieder fällig.</translation>
    </message>
    <message>
        <source>Later for %1 undone; %1 is due again.</source>
        <translation>„Später“ für %1 rückgängig gemacht; %1 ist wieder fällig.</translation>
    </message>
    <message>
        <source>Last contacted: %1</source>
        <translation>Letzter Kontakt: %1</translation>
    </message>
    <message>
        <source>last contacted %1</source>
        <translation>letzter Kontakt am %1</translation>
    </message>
    <message>
        <source>%1; note: %2</source>
        <translation>%1; Notiz: %2</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Done: %1</source>
        <translation>Erledigt: %1</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Later: %1</source>
        <translation>Später: %1</translation>
    </message>
    <message>
        <source>Remind me again tomorrow</source>
        <translation>Morgen erneut erinnern</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo: %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>%1 Nobody else is due; Enter closes.</source>
        <translation>%1 Sonst ist niemand fällig; die Eingabetaste schließt.</translation>
    </message>
    <message>
        <source>%1 %2 still due: %3.</source>
        <translation>%1 Noch %2 fällig: %3.</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>platform::BoxText</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>platform::ErrorBox</name>
    <message>
        <source>Exception %1 in module %2 at %3.
%4</source>
        <translation>Ausnahme %1 im Modul %2 bei %3.
%4</translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation>Anwendungsfehler</translation>
    </message>
</context>
<context>
    <name>platform::Guard</name>
    <message>
        <source>Unknown exception</source>
        <translation>Unbekannte Ausnahme</translation>
    </message>
</context>
<context>
    <name>platform::TMessageText</name>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele geöffnete Dateien</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Dateizugriff verweigert</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>E/A-Fehler %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>„%1“ ist keine gültige Gleitkommazahl</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date</source>
        <translation>„%1“ ist kein gültiges Datum</translation>
    </message>
    <message>
        <source>Floating point overflow</source>
        <translation>Gleitkommaüberlauf</translation>
    </message>
    <message>
        <source>day, month and year as %1</source>
        <translation>Tag, Monat und Jahr, zum Beispiel %1</translation>
    </message>
    <message>
        <source>month, day and year as %1</source>
        <translation>Monat, Tag und Jahr, zum Beispiel %1</translation>
    </message>
    <message>
        <source>year, month and day as %1</source>
        <translation>Jahr, Monat und Tag, zum Beispiel %1</translation>
    </message>
</context>
<context>
    <name>platform::TRosterStore</name>
    <message>
        <source>%1 is a link to a file that is not there (a folder not synced yet, or a drive not connected?).</source>
        <translation>%1 ist eine Verknüpfung auf eine Datei, die es nicht gibt (ein noch nicht synchronisierter Ordner oder ein nicht angeschlossenes Laufwerk?).</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which is not there (a folder not synced yet, or a drive not connected?).</source>
        <translation>%1 ist eine Verknüpfung auf %2, doch dort ist nichts (ein noch nicht synchronisierter Ordner oder ein nicht angeschlossenes Laufwerk?).</translation>
    </message>
    <message>
        <source>%1 is a link that leads back to itself.</source>
        <translation>%1 ist eine Verknüpfung, die auf sich selbst zurückführt.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file.</source>
        <translation>%1 ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>%1 is a device or a pipe, not a file.</source>
        <translation>%1 ist ein Gerät oder eine Pipe, keine Datei.</translation>
    </message>
    <message>
        <source>Another program holds %1 open and lets no other program read it.</source>
        <translation>Ein anderes Programm hält %1 geöffnet und gibt die Datei für kein anderes Programm zum Lesen frei.</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Pelnor leaves it as it is and saves nothing in this run.</source>
        <translation>Pelnor lässt alles, wie es ist, und speichert in dieser Sitzung nichts.</translation>
    </message>
    <message>
        <source>Out of memory.

There is not enough memory to read %1.</source>
        <translation>Nicht genügend Arbeitsspeicher.

Der Arbeitsspeicher reicht nicht aus, um %1 zu lesen.</translation>
    </message>
    <message>
        <source>%1 was changed by another program or on another computer, and Pelnor cannot read it now:
%2

Your changes are not saved over it. Mend the file (or put it back), then close again.</source>
        <translation>%1 wurde von einem anderen Programm oder auf einem anderen Computer geändert, und Pelnor kann die Datei jetzt nicht lesen:
%2

Ihre Änderungen werden nicht darüber gespeichert. Reparieren Sie die Datei (oder stellen Sie sie wieder her) und schließen Sie dann erneut.</translation>
    </message>
    <message>
        <source>%1 keeps being changed by another program; nothing was saved.</source>
        <translation>%1 wird ständig von einem anderen Programm geändert; es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>%1 would be in the folder %2, which is not there (a folder not synced yet, or a drive not connected?).</source>
        <translation>%1 läge im Ordner %2, den es nicht gibt (ein noch nicht abgeglichener Ordner oder ein nicht angeschlossenes Laufwerk?).</translation>
    </message>
</context>
</TS>
