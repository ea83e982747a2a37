Subject: Demande de changement d'adresse électronique

Bonjour <username>,

Vous avez demandé qu'une nouvelle adresse électronique soit associée à votre
compte sur <base_url>. Pour l'utiliser, visitez la page :

<activation_url>

--
<board_mailer>
(Ne répondez pas à ce message)
