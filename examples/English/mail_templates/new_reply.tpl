Subject: Reply to topic: '<topic_subject>'

<replier> has replied to the topic '<topic_subject>' to which you are subscribed.

The post is located at <post_url>

You can unsubscribe by going to <unsubscribe_url>

--
<board_mailer>
(Do not reply to this message)
