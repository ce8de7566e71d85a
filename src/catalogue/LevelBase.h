/*
 * Declares the level catalogue class and its process-wide pointer.
 */
#pragma once

class CLevelBase {
public:
    CLevelBase();
    ~CLevelBase();
};

extern CLevelBase* LevelBase;
