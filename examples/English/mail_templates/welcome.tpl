Subject: Welcome to <board_title>!

Thank you for registering at <base_url>.

Your account details are:

Username: <username>
Password: <password>

Log in at <login_url> to activate the account.

--
<board_mailer>
(Do not reply to this message)
