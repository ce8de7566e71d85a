#include "catalogue/ServiceBase.h"

CServiceBase* ServiceBase = nullptr;

CServiceBase::CServiceBase() = default;
CServiceBase::~CServiceBase() = default;
