#pragma once

class GameScene;

// What each of the fifteen action buttons does at the table, once GameScene::act has found it
// shown with no action running: the handler a tap reaches after its 0.3 s.
class TableActions {
public:
    static void run(GameScene& table, int tag);
};
