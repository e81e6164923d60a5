#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vellumo::test {

// Runs `body` in a child process after `becomeWhatTheTestNeeds` has changed that child alone (its
// user, its mounts), and hands back what body returns as text. Nullopt, with `whyNot` set, when
// the change cannot be made here (becomeWhatTheTestNeeds returned why) or the child did not end
// normally. The child must leave test assertions to the parent.
std::optional<std::string> runInChild(const std::function<std::string()>& becomeWhatTheTestNeeds,
                                      const std::function<std::string()>& body,
                                      std::string& whyNot);

} // namespace vellumo::test
