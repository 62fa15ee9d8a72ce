#pragma once
// The game's side of the score server: the requests it sends and how it reads the replies.
#include <optional>
#include <string>
#include <vector>

#include "platform/Task.h"
#include "platform/Web.h"

namespace glacier::online {

/// The form of a best-score post, in the order the server reads it, carrying the online counters
/// given.
HttpService::Form PostScoreForm(int win, int lose, int fail);
/// The world or multiplayer list form ("table", "limit").
HttpService::Form ListForm();
/// The country list form ("table", "limit", "country").
HttpService::Form CountryListForm();

/// The saved country code, or "Null" when none is saved.
std::string SavedCountryCode();

/// One record of a list reply: the fields of a non-empty line and the line's position.
struct ListRecord {
    std::size_t line = 0;  // rank - 1
    std::vector<std::string> fields;
    const std::string& name() const;
    const std::string& avatar() const;  // "Null" when the record has none
    const std::string& score() const;   // "" when the record has none
};

/// The records of a list reply, in the server's order; nothing when the reply is a failure
/// ("null" or empty). An empty line is skipped but keeps its position.
std::optional<std::vector<ListRecord>> ParseList(const std::string& reply);

/// Posts the best score (request lifecycle of the score server) and sets `statusPost`: true when
/// the server answered exactly "Done" or when the device id is "Null" (nothing is sent), false
/// otherwise. The online counters sent are taken out of Modules while the post is on its way and
/// put back when it fails, so a race finished meanwhile, or a second post at the same time,
/// neither loses nor doubles a count.
/// `failed`, when given, is set once the server answered anything but "Done" (or did not answer).
Task PostScore(bool* statusPost, bool* failed = nullptr);

/// Sends a list request and calls `done` with the reply text (empty on a failed connection).
/// `done` runs inside the task, so it ends with the task's owner.
Task FetchList(std::string url, HttpService::Form form, std::function<void(const std::string&)> done);

}  // namespace glacier::online
