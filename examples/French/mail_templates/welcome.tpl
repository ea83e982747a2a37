Subject: Bienvenue sur <board_title> !

Merci de vous être inscrit sur <base_url>.

Les détails de votre compte sont :

Nom d'utilisateur : <username>
Mot de passe : <password>

Connectez-vous sur <login_url> pour activer le compte.

--
<board_mailer>
(Ne répondez pas à ce message)
