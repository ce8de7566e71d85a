#include "catalogue/LevelBase.h"

CLevelBase* LevelBase = nullptr;

CLevelBase::CLevelBase() = default;
CLevelBase::~CLevelBase() = default;
