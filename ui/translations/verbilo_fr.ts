<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>TMainForm</name>
    <message>
        <source>Recent</source>
        <translation>Récents</translation>
    </message>
    <message>
        <source>No folders opened yet</source>
        <translation>Aucun dossier ouvert pour l&apos;instant</translation>
    </message>
    <message>
        <source>%1 (English: %2)</source>
        <translation>%1 (anglais : %2)</translation>
    </message>
    <message>
        <source>No English folder is open or remembered. Open &quot;%1&quot; with File, Open.</source>
        <translation>Aucun dossier anglais n&apos;est ouvert ni mémorisé. Ouvrez « %1 » avec Fichier, Ouvrir.</translation>
    </message>
    <message>
        <source>Open &quot;%1&quot; as the local folder, beside the English folder &quot;%2&quot;?</source>
        <translation>Ouvrir « %1 » comme dossier local, à côté du dossier anglais « %2 » ?</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
</context>
</TS>
