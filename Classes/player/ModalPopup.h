#pragma once
#include <functional>

namespace engine {
class Node;
}

namespace popup_parts {

// Makes the popup modal: it swallows every touch, and the back key calls close unless one of the
// records' shared popups above it (arrears, milestone, purchase loader or success) takes the key
// first.
void makeModal(engine::Node* popup, std::function<void()> close);

}  // namespace popup_parts
