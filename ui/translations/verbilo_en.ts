<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TMainForm</name>
    <message numerus="yes">
        <source>Saved %n files</source>
        <translation>
            <numerusform>Saved %n file</numerusform>
            <numerusform>Saved %n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries, %1 translated, written to %2</source>
        <translation>
            <numerusform>%n entry, %1 translated, written to %2</numerusform>
            <numerusform>%n entries, %1 translated, written to %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n translations of the PO file are marked fuzzy. Take them too?</source>
        <translation>
            <numerusform>%n translation of the PO file is marked fuzzy. Take it too?</numerusform>
            <numerusform>%n translations of the PO file are marked fuzzy. Take them too?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n translations of the PO file are marked fuzzy or were made for an English text that has changed since. Take them too?</source>
        <translation>
            <numerusform>%n translation of the PO file is marked fuzzy or was made for an English text that has changed since. Take it too?</numerusform>
            <numerusform>%n translations of the PO file are marked fuzzy or were made for an English text that has changed since. Take them too?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %n words from PO</source>
        <translation>
            <numerusform>Imported %n word from PO</numerusform>
            <numerusform>Imported %n words from PO</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Replace in these %n words?</source>
        <translation>
            <numerusform>Replace in this word?</numerusform>
            <numerusform>Replace in these %n words?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n words stay as they are: they cannot be edited or saved so.</source>
        <translation>
            <numerusform>%n word stays as it is: it cannot be edited or saved so.</numerusform>
            <numerusform>%n words stay as they are: they cannot be edited or saved so.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Replaced in %n words</source>
        <translation>
            <numerusform>Replaced in %n word</numerusform>
            <numerusform>Replaced in %n words</numerusform>
        </translation>
    </message>
</context>
</TS>
