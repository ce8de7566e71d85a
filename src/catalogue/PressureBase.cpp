#include "catalogue/PressureBase.h"

CPressureBase* PressureBase = nullptr;

CPressureBase::CPressureBase() = default;
CPressureBase::~CPressureBase() = default;
