/*
 * Declares the pressure catalogue class and its process-wide pointer.
 */
#pragma once

class CPressureBase {
public:
    CPressureBase();
    ~CPressureBase();
};

extern CPressureBase* PressureBase;
