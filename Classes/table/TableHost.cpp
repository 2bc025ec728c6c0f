/*
 * Climbs the parent chain; dynamic_cast is needed to cross from Node to the unrelated TableHost.
 */
#include "table/TableHost.h"

#include "engine/nodes/Node.h"

TableHost* TableHost::findFrom(engine::Node* node) {
    for (engine::Node* at = node; at != nullptr; at = at->getParent()) {
        if (auto* host = dynamic_cast<TableHost*>(at)) return host;
    }
    return nullptr;
}
