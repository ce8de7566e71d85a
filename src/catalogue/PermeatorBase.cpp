#include "catalogue/PermeatorBase.h"

CPermeatorBase* PermeatorBase = nullptr;

CPermeatorBase::CPermeatorBase() = default;
CPermeatorBase::~CPermeatorBase() = default;
