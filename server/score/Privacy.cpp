/*
 * Holds the built-in privacy page as one constant HTML text. RunServer hands it to the handlers
 * unless a privacy file is set, and RequestHandling uses it in all cases.
 */
#include "ScoreServer.h"

namespace glacier::score {

// The header's extern declaration gives this constant external linkage; a const pointer defined
// without it would be private to this file, and ScoreServer.cpp could not link to it. The page
// tells players which values are sent, shown and logged, so a change to PostReply, the lists or
// Log has to be matched in this text.
const char* const kPrivacyPage = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Glacier Sprint Hero: privacy</title>
<style>
body { font-family: sans-serif; max-width: 40em; margin: 2em auto; padding: 0 1em; line-height: 1.5; color: #123; }
h1 { color: #1a5d8f; }
</style>
</head>
<body>
<h1>Glacier Sprint Hero: privacy</h1>
<p>The game keeps its leaderboards on this score server. When you finish a run or open the
leaderboards, the game sends:</p>
<ul>
<li>an identifier of your device, so that your best score stays one entry;</li>
<li>the name and picture address the game shows for you;</li>
<li>your best score, and the number of online races won, lost and cut off;</li>
<li>a two-letter country code, guessed from your device's language or, if you set a location,
found from it.</li>
</ul>
<p>Your name, picture address, best score and race wins are shown to every player on the world,
country and multiplayer lists. Nothing else is shown or shared with anyone.</p>
<p>When the game looks up your country from a location, the location is used for that one answer
and is not stored or logged. The server's log names, for each request, the time, the address it
came from, the path and your device identifier; it holds no other values you send.</p>
<p>The game has no accounts and no passwords, and this server sets no cookies.</p>
<p>To have your entry removed, ask the operator of this server, giving your device identifier.</p>
</body>
</html>
)html";

}  // namespace glacier::score
