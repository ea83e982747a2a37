<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CommandLine</name>
    <message>
        <source>Try &quot;verbilo --help&quot; for more information.</source>
        <translation>Essayez «&#xa0;verbilo --help&#xa0;» pour en savoir plus.</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>le dossier «&#xa0;%1&#xa0;» n’existe pas</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a folder</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas un dossier</translation>
    </message>
    <message>
        <source>Verbilo, the editor for translators of a PHP web forum&apos;s language files.
With two folders it opens them at once; with one, it opens it as the local folder beside the English folder remembered from the last session.</source>
        <translation>Verbilo, l’éditeur des traducteurs des fichiers de langue d’un forum web en PHP.
Avec deux dossiers, il les ouvre aussitôt&#xa0;; avec un seul, il l’ouvre comme dossier local à côté du dossier anglais mémorisé lors de la dernière session.</translation>
    </message>
    <message>
        <source>The folder of the English language files.</source>
        <translation>Le dossier des fichiers de langue anglais.</translation>
    </message>
    <message>
        <source>The folder of the translation.</source>
        <translation>Le dossier de la traduction.</translation>
    </message>
    <message>
        <source>too many arguments: give at most ENGLISH_FOLDER and LOCAL_FOLDER</source>
        <translation>trop d’arguments&#xa0;: donnez au plus ENGLISH_FOLDER et LOCAL_FOLDER</translation>
    </message>
    <message>
        <source>no English folder is remembered from an earlier session: give ENGLISH_FOLDER before LOCAL_FOLDER</source>
        <translation>aucun dossier anglais n’est mémorisé d’une session précédente&#xa0;: donnez ENGLISH_FOLDER avant LOCAL_FOLDER</translation>
    </message>
</context>
<context>
    <name>ErrorHandler</name>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Failed to set data for &quot;%1&quot; in the settings store &quot;%2&quot;</source>
        <translation>Impossible d’enregistrer «&#xa0;%1&#xa0;» dans les réglages «&#xa0;%2&#xa0;»</translation>
    </message>
    <message>
        <source>it cannot be accessed (it is missing its folder, is not a file or is not readable and writable)</source>
        <translation>il est inaccessible (son dossier manque, ce n’est pas un fichier, ou il n’est pas lisible et modifiable)</translation>
    </message>
    <message>
        <source>its content is not in the settings format</source>
        <translation>son contenu n’est pas au format des réglages</translation>
    </message>
    <message>
        <source>The settings store &quot;%1&quot; cannot be read: %2</source>
        <translation>Les réglages «&#xa0;%1&#xa0;» ne peuvent pas être lus&#xa0;: %2</translation>
    </message>
    <message>
        <source>Invalid data type for &quot;%1&quot; in the settings store &quot;%2&quot;: it holds %3, not a text</source>
        <translation>Type de donnée non valide pour «&#xa0;%1&#xa0;» dans les réglages «&#xa0;%2&#xa0;»&#xa0;: il contient %3, pas un texte</translation>
    </message>
    <message>
        <source>Failed to set data for &quot;%1&quot; in the settings store &quot;%2&quot;: %3</source>
        <translation>Impossible d’enregistrer «&#xa0;%1&#xa0;» dans les réglages «&#xa0;%2&#xa0;»&#xa0;: %3</translation>
    </message>
    <message>
        <source>a list of texts</source>
        <translation>une liste de textes</translation>
    </message>
    <message>
        <source>raw bytes</source>
        <translation>des octets bruts</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>un nombre</translation>
    </message>
    <message>
        <source>a value of the type %1</source>
        <translation>une valeur du type %1</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>A translator for the languages of a PHP web forum</source>
        <translation>Un traducteur pour les langues d’un forum web en PHP</translation>
    </message>
    <message>
        <source>forum site</source>
        <translation>site du forum</translation>
    </message>
    <message>
        <source>project site</source>
        <translation>site du projet</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>No folders opened yet</source>
        <translation>Aucun dossier ouvert pour l’instant</translation>
    </message>
    <message>
        <source>%1 (English: %2)</source>
        <translation>%1 (anglais&#xa0;: %2)</translation>
    </message>
    <message>
        <source>No English folder is open or remembered. Open &quot;%1&quot; with File, Open.</source>
        <translation>Aucun dossier anglais n’est ouvert ni mémorisé. Ouvrez «&#xa0;%1&#xa0;» par Fichier, Ouvrir.</translation>
    </message>
    <message>
        <source>Open &quot;%1&quot; as the local folder, beside the English folder &quot;%2&quot;?</source>
        <translation>Ouvrir «&#xa0;%1&#xa0;» comme dossier local, à côté du dossier anglais «&#xa0;%2&#xa0;»&#xa0;?</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>English Lang Folder</source>
        <translation>Dossier anglais</translation>
    </message>
    <message>
        <source>Local Lang Folder</source>
        <translation>Dossier local</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Clé</translation>
    </message>
    <message>
        <source>English word(s)</source>
        <translation>Texte anglais</translation>
    </message>
    <message>
        <source>Local word(s)</source>
        <translation>Texte local</translation>
    </message>
    <message>
        <source>&amp;Words</source>
        <translation>&amp;Mots</translation>
    </message>
    <message>
        <source>&amp;Log</source>
        <translation>&amp;Journal</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Chercher</translation>
    </message>
    <message>
        <source>Read-only: %1</source>
        <translation>Lecture seule&#xa0;: %1</translation>
    </message>
    <message>
        <source>Read-only: not valid %1 text</source>
        <translation>Lecture seule&#xa0;: texte %1 non valide</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not in %2: not stored</source>
        <translation>«&#xa0;%1&#xa0;» n’existe pas en %2&#xa0;: non enregistré</translation>
    </message>
    <message>
        <source>Cannot be saved: %1</source>
        <translation>Ne peut pas être enregistré&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 is not in %2: not inserted</source>
        <translation>%1 n’existe pas en %2&#xa0;: non inséré</translation>
    </message>
    <message>
        <source>%1 are not in %2: not inserted</source>
        <translation>%1 n’existent pas en %2&#xa0;: non insérés</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Mots</translation>
    </message>
    <message>
        <source>Translated</source>
        <translation>Traduits</translation>
    </message>
    <message>
        <source>Identical</source>
        <translation>Identiques</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Manquants</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Remarques</translation>
    </message>
    <message>
        <source>&amp;Progress</source>
        <translation>&amp;Progression</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtrer</translation>
    </message>
    <message>
        <source>&amp;Table</source>
        <translation>&amp;Tableau</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>%1: no folder is given</source>
        <translation>%1&#xa0;: aucun dossier n’est indiqué</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not an existing folder</source>
        <translation>%1&#xa0;: «&#xa0;%2&#xa0;» n’est pas un dossier existant</translation>
    </message>
    <message>
        <source>Files was changed, save before exit?</source>
        <translation>Des fichiers ont été modifiés. Les enregistrer avant de quitter&#xa0;?</translation>
    </message>
    <message>
        <source>Spell checking is not available</source>
        <translation>La vérification orthographique n’est pas disponible</translation>
    </message>
    <message>
        <source>No dictionaries installed</source>
        <translation>Aucun dictionnaire installé</translation>
    </message>
    <message>
        <source>No dictionary installed for %1</source>
        <translation>Aucun dictionnaire installé pour %1</translation>
    </message>
    <message>
        <source>Folder of Hunspell dictionaries</source>
        <translation>Dossier des dictionnaires Hunspell</translation>
    </message>
    <message>
        <source>No Suggestions</source>
        <translation>Aucune suggestion</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Convert the local files from %1 to</source>
        <translation>Convertir les fichiers locaux de %1 en</translation>
    </message>
    <message>
        <source>Enter Key name</source>
        <translation>Saisissez le nom de la clé</translation>
    </message>
    <message>
        <source>Find Value</source>
        <translation>Chercher un texte</translation>
    </message>
    <message>
        <source>Enter any text to find</source>
        <translation>Saisissez le texte à chercher</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Introuvable</translation>
    </message>
    <message>
        <source>End of search</source>
        <translation>Fin de la recherche</translation>
    </message>
    <message>
        <source>Previous English, under the key &quot;%1&quot; (carried over):</source>
        <translation>Ancien anglais, sous la clé «&#xa0;%1&#xa0;» (repris)&#xa0;:</translation>
    </message>
    <message>
        <source>Previous English Folder</source>
        <translation>Ancien dossier anglais</translation>
    </message>
    <message>
        <source>Previous English:</source>
        <translation>Ancien anglais&#xa0;:</translation>
    </message>
    <message>
        <source>PO files (*.po);;All files (*)</source>
        <translation>Fichiers PO (*.po);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Open the English and the local folders first</source>
        <translation>Ouvrez d’abord les dossiers anglais et local</translation>
    </message>
    <message>
        <source>Export PO</source>
        <translation>Exporter en PO</translation>
    </message>
    <message>
        <source>Import PO</source>
        <translation>Importer un PO</translation>
    </message>
    <message>
        <source>Read-only: its line holds a double-quoted string with an apostrophe, which an edit would break</source>
        <translation>Lecture seule&#xa0;: sa ligne contient une chaîne entre guillemets doubles avec une apostrophe, qu’une modification casserait</translation>
    </message>
    <message>
        <source>Another program changed these files of the open folders:
%1
Reload the folders?</source>
        <translation>Un autre programme a modifié ces fichiers des dossiers ouverts&#xa0;:
%1
Recharger les dossiers&#xa0;?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed by another program since Verbilo read it.
Overwrite it with your edits? No leaves it as it is on disk and your edits of it unsaved.</source>
        <translation>«&#xa0;%1&#xa0;» a été modifié par un autre programme depuis que Verbilo l’a lu.
L’écraser avec vos modifications&#xa0;? Non le laisse tel qu’il est sur le disque, et vos modifications non enregistrées.</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recharger</translation>
    </message>
    <message>
        <source>Save the translation into</source>
        <translation>Enregistrer la traduction dans</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the English folder: the translation cannot be saved there.</source>
        <translation>«&#xa0;%1&#xa0;» est le dossier anglais&#xa0;: la traduction ne peut pas y être enregistrée.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds language files already. Replace them with this translation?</source>
        <translation>«&#xa0;%1&#xa0;» contient déjà des fichiers de langue. Les remplacer par cette traduction&#xa0;?</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Suggestions</source>
        <translation>Suggestions</translation>
    </message>
    <message>
        <source>Take Suggestion %1</source>
        <translation>Prendre la suggestion %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not in %2: nothing replaced</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas dans %2&#xa0;: rien n’a été remplacé</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not in the local values</source>
        <translation>«&#xa0;%1&#xa0;» n’est dans aucun texte local</translation>
    </message>
    <message>
        <source>Replaced in %1\%2</source>
        <translation>Remplacé dans %1\%2</translation>
    </message>
    <message numerus="yes">
        <source>Replace in these %n words?</source>
        <translation>
            <numerusform>Remplacer dans ce mot (%n)&#xa0;?</numerusform>
            <numerusform>Remplacer dans ces %n mots&#xa0;?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n words stay as they are: they cannot be edited or saved so.</source>
        <translation>
            <numerusform>%n mot reste tel quel&#xa0;: il ne peut être modifié ou enregistré ainsi.</numerusform>
            <numerusform>%n mots restent tels quels&#xa0;: ils ne peuvent être modifiés ou enregistrés ainsi.</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation>Tout remplacer</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message numerus="yes">
        <source>Replaced in %n words</source>
        <translation>
            <numerusform>Remplacé dans %n mot</numerusform>
            <numerusform>Remplacé dans %n mots</numerusform>
        </translation>
    </message>
    <message>
        <source>Insert &quot;%1&quot;</source>
        <translation>Insérer «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>All (%1)</source>
        <translation>Tous (%1)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save A&amp;ll</source>
        <translation>&amp;Tout enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>&amp;Convert...</source>
        <translation>&amp;Convertir...</translation>
    </message>
    <message>
        <source>&amp;Export PO...</source>
        <translation>E&amp;xporter en PO...</translation>
    </message>
    <message>
        <source>&amp;Import PO...</source>
        <translation>&amp;Importer un PO...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>R&amp;edo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Find in &amp;Local</source>
        <translation>Chercher dans le &amp;local</translation>
    </message>
    <message>
        <source>Find in &amp;Original</source>
        <translation>Chercher dans l’&amp;original</translation>
    </message>
    <message>
        <source>Find &amp;Key</source>
        <translation>Chercher une &amp;clé</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>Re&amp;vert Word</source>
        <translation>Rétablir le te&amp;xte</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>C&amp;hercher</translation>
    </message>
    <message>
        <source>Find Ne&amp;xt</source>
        <translation>Chercher le sui&amp;vant</translation>
    </message>
    <message>
        <source>Next Pro&amp;blem</source>
        <translation>Pro&amp;blème suivant</translation>
    </message>
    <message>
        <source>Next Un&amp;translated</source>
        <translation>&amp;Non traduit suivant</translation>
    </message>
    <message>
        <source>&amp;Mark Reviewed</source>
        <translation>&amp;Marquer comme relu</translation>
    </message>
    <message>
        <source>T&amp;able</source>
        <translation>&amp;Tableau</translation>
    </message>
    <message>
        <source>&amp;Copy English</source>
        <translation>Copier l’an&amp;glais</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Nothing to save</source>
        <translation>Rien à enregistrer</translation>
    </message>
    <message numerus="yes">
        <source>Saved %n files</source>
        <translation>
            <numerusform>%n fichier enregistré</numerusform>
            <numerusform>%n fichiers enregistrés</numerusform>
        </translation>
    </message>
    <message>
        <source>Saved the translation into &quot;%1&quot;</source>
        <translation>Traduction enregistrée dans «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Converted to %1, not saved yet</source>
        <translation>Converti en %1, pas encore enregistré</translation>
    </message>
    <message>
        <source>&amp;Recent</source>
        <translation>&amp;Récents</translation>
    </message>
    <message>
        <source>The translation has unsaved changes. Save them before opening other folders?</source>
        <translation>La traduction a des modifications non enregistrées. Les enregistrer avant d’ouvrir d’autres dossiers&#xa0;?</translation>
    </message>
    <message numerus="yes">
        <source>%n entries, %1 translated, written to %2</source>
        <translation>
            <numerusform>%n entrée, %1 traduite, écrite dans %2</numerusform>
            <numerusform>%n entrées, dont %1 traduites, écrites dans %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n translations of the PO file are marked fuzzy. Take them too?</source>
        <translation>
            <numerusform>%n traduction du fichier PO est marquée floue. La prendre aussi&#xa0;?</numerusform>
            <numerusform>%n traductions du fichier PO sont marquées floues. Les prendre aussi&#xa0;?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n translations of the PO file are marked fuzzy or were made for an English text that has changed since. Take them too?</source>
        <translation>
            <numerusform>%n traduction du fichier PO est marquée floue ou a été faite pour un texte anglais modifié depuis. La prendre aussi&#xa0;?</numerusform>
            <numerusform>%n traductions du fichier PO sont marquées floues ou ont été faites pour un texte anglais modifié depuis. Les prendre aussi&#xa0;?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %n words from PO</source>
        <translation>
            <numerusform>%n texte importé du PO</numerusform>
            <numerusform>%n textes importés du PO</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Spelling Language</source>
        <translation>Langue &amp;d’orthographe</translation>
    </message>
    <message>
        <source>&amp;None</source>
        <translation>&amp;Aucune</translation>
    </message>
    <message>
        <source>Dictionary &amp;Folder...</source>
        <translation>&amp;Dossier des dictionnaires...</translation>
    </message>
    <message>
        <source>%1, line %2</source>
        <translation>%1, ligne %2</translation>
    </message>
    <message>
        <source>%1 / %2 translated</source>
        <translation>%1 / %2 traduits</translation>
    </message>
    <message>
        <source>Su&amp;ggestions</source>
        <translation>S&amp;uggestions</translation>
    </message>
    <message>
        <source>Problems: what Next Problem (F8) stops at</source>
        <translation>Problèmes : ceux où s’arrête Problème suivant (F8)</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Problèmes</translation>
    </message>
    <message>
        <source>Exact English</source>
        <translation>Anglais exact</translation>
    </message>
    <message>
        <source>Only the words whose English text is exactly the filter&apos;s text</source>
        <translation>Seulement les mots dont le texte anglais est exactement celui du filtre</translation>
    </message>
    <message>
        <source>Only the words with a finding of this kind</source>
        <translation>Seulement les mots ayant une remarque de ce genre</translation>
    </message>
    <message>
        <source>&amp;Ignore This Finding</source>
        <translation>&amp;Ignorer cette remarque</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>R&amp;emplacer...</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Tout sé&amp;lectionner</translation>
    </message>
    <message>
        <source>Add to Dictio&amp;nary</source>
        <translation>Ajouter au &amp;dictionnaire</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>I&amp;gnorer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stop the load and keep what the window holds (Esc)</source>
        <translation>Arrêter le chargement et garder ce que la fenêtre affiche (Échap)</translation>
    </message>
    <message>
        <source>%1 of %2 files, %3 MB</source>
        <translation>%1 fichiers sur %2, %3 Mo</translation>
    </message>
    <message>
        <source>Checking the translation</source>
        <translation>Vérification de la traduction</translation>
    </message>
</context>
<context>
    <name>TReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>Respecter la &amp;casse</translation>
    </message>
    <message>
        <source>&amp;Whole words</source>
        <translation>&amp;Mots entiers</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>Rec&amp;hercher&#xa0;:</translation>
    </message>
    <message>
        <source>Replace &amp;with:</source>
        <translation>Remplacer &amp;par&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Remplacer</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>&amp;Tout remplacer</translation>
    </message>
</context>
<context>
    <name>TSuggestionsPanel</name>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Traduction</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Origine</translation>
    </message>
    <message>
        <source>Same English on the Table</source>
        <translation>Même anglais dans le tableau</translation>
    </message>
    <message>
        <source>Shows on the Table page every word whose English text is this word&apos;s</source>
        <translation>Montre dans la page Tableau chaque mot dont le texte anglais est celui de ce mot</translation>
    </message>
    <message>
        <source>No suggestions: %1</source>
        <translation>Pas de suggestions&#xa0;: %1</translation>
    </message>
    <message>
        <source>English: %1
From: %2</source>
        <translation>Anglais&#xa0;: %1
Provenance&#xa0;: %2</translation>
    </message>
    <message>
        <source>Ctrl+%1 inserts it</source>
        <translation>Ctrl+%1 l’insère</translation>
    </message>
    <message>
        <source>Cannot be inserted: %1</source>
        <translation>Ne peut être insérée&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>TTranslationModel</name>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Clé</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
</context>
<context>
    <name>TWizardForm</name>
    <message>
        <source>Wizard</source>
        <translation>Assistant</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Load last files</source>
        <translation>Charger les derniers fichiers</translation>
    </message>
    <message>
        <source>Load last files you worked on it.</source>
        <translation>Charger les derniers fichiers sur lesquels vous avez travaillé.</translation>
    </message>
    <message>
        <source>Load files</source>
        <translation>Charger des fichiers</translation>
    </message>
    <message>
        <source>Choose folder of language and load files without losing your extra code or comments, it is safe for changing or updating your words.</source>
        <translation>Choisir le dossier de langue et charger les fichiers sans perdre votre code ni vos commentaires&#xa0;: sans risque pour modifier ou mettre à jour vos textes.</translation>
    </message>
    <message>
        <source>Upgrading old language files</source>
        <translation>Mettre à niveau une traduction</translation>
    </message>
    <message>
        <source>It is like create new language folder but importing old words to the new language, you will lose any extra code found in old local language.</source>
        <translation>Comme créer un nouveau dossier de langue en y important les anciens textes&#xa0;; le code ajouté dans l’ancienne traduction sera perdu.</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>English Lang Folder</source>
        <translation>Dossier anglais</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Local Lang Folder</source>
        <translation>Dossier local</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>Select your lang folder</source>
        <translation>Choisissez votre dossier de langue</translation>
    </message>
    <message>
        <source>Previous English Folder</source>
        <translation>Ancien dossier anglais</translation>
    </message>
    <message>
        <source>Fill new words from the translation memory</source>
        <translation>Remplir les nouveaux mots depuis la mémoire de traduction</translation>
    </message>
    <message>
        <source>A new word whose English text is exactly one that the old translation has under another key, or one the translation memory keeps, takes its translation, marked as not reviewed</source>
        <translation>Un nouveau mot dont le texte anglais est exactement celui que l’ancienne traduction a sous une autre clé, ou celui que garde la mémoire de traduction, en prend la traduction, marquée comme non relue</translation>
    </message>
    <message>
        <source>New English folder</source>
        <translation>Nouveau dossier anglais</translation>
    </message>
    <message>
        <source>Old translation folder</source>
        <translation>Ancienne traduction</translation>
    </message>
    <message>
        <source>The upgraded pack is saved into the old translation folder, once you save; the files it replaces are first copied into a folder beside it.</source>
        <translation>La traduction mise à niveau est enregistrée dans le dossier de l’ancienne traduction, quand vous enregistrez&#xa0;; les fichiers qu’elle remplace sont d’abord copiés dans un dossier voisin.</translation>
    </message>
    <message>
        <source>The upgraded pack is saved into &quot;%1&quot;, once you save; the files it replaces are first copied into &quot;%2&quot;.</source>
        <translation>La traduction mise à niveau est enregistrée dans «&#xa0;%1&#xa0;», quand vous enregistrez&#xa0;; les fichiers qu’elle remplace sont d’abord copiés dans «&#xa0;%2&#xa0;».</translation>
    </message>
</context>
</TS>
