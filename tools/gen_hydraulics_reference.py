#!/usr/bin/python3
"""Writes the reference table that the flow hydraulics tests compare the program with.

Run by hand when a case is added (python3-fluids and python3-iapws, Debian packages):
    /usr/bin/python3 tools/gen_hydraulics_reference.py > tests/flow/data/hydraulics-reference.csv
The program and its tests never run this.

Rows are kind,x1,x2,x3,x4,value:
    psat,T °C,,,,saturation pressure kgf/cm2 (IAPWS-IF97)
    steam_density,T °C,,,,saturated-steam density kg/m3 (IAPWS-IF97)
    tsat,p kgf/cm2,,,,saturation temperature °C (IAPWS-IF97)
    reynolds,Q m3/h,rho kg/m3,mu cP,D mm,pipe Reynolds number (fluids)
    flow_from_speed,v m/s,D mm,,,volume flow m3/h
    dry_gas_density,P kPa,T °C,Z,rho_n kg/m3 at 20 °C and 1.0332 kgf/cm2,density kg/m3
"""

import math
import sys

from fluids.core import Reynolds
from iapws import IAPWS97
from iapws.iapws97 import _PSat_T, _TSat_P

KGF_CM2_PA = 98066.5
STANDARD_T = 293.15
STANDARD_P_KPA = 1.0332 * KGF_CM2_PA / 1000.0

# Pressures at which the program's saturation polynomials are tested, kgf/cm².
TSAT_PRESSURES = [1.0335, 1.5, 2, 3, 5, 8, 10, 13.9, 14, 20, 30, 40, 50, 64, 64.1, 80, 100,
                  120, 150, 180, 200, 220]

# (Q, rho, mu, D): a liquid in m³/h, a gas in нм3/ч with its standard density, steam in kg/h
# with rho 1 (its flow is already a mass flow).
REYNOLDS_CASES = [(1, 1000, 1, 50), (10, 998.2, 1.002, 80), (0.5, 800, 5, 25),
                  (250, 850, 12.5, 200), (100, 1.205, 0.0181, 100), (2000, 0.717, 0.011, 150),
                  (500, 1, 0.0135, 50), (12000, 1, 0.02, 250)]

SPEED_CASES = [(0.3, 50), (1, 15), (2.5, 80), (10, 50), (6, 200), (0.05, 300)]

# (P kPa, T °C, Z, rho_n); 25000 kPa lies beyond the saturation polynomials.
GAS_CASES = [(101.325, 20, 1, 1.205), (101.325, 0, 1, 1.205), (500, 50, 0.98, 0.717),
             (1000, 150, 0.95, 1.98), (600, 400, 1, 1.205), (25000, 20, 0.9, 0.68),
             (80, -20, 1, 1.25)]


def area(d_mm):
    return math.pi / 4 * (d_mm / 1000.0) ** 2


def main(out):
    out.write("kind,x1,x2,x3,x4,value\n")
    for t in range(0, 374):
        out.write(f"psat,{t},,,,{_PSat_T(t + 273.15) * 1e6 / KGF_CM2_PA:.8g}\n")
    for t in range(0, 374):
        out.write(f"steam_density,{t},,,,{IAPWS97(T=t + 273.15, x=1).rho:.8g}\n")
    for p in TSAT_PRESSURES:
        out.write(f"tsat,{p},,,,{_TSat_P(p * KGF_CM2_PA / 1e6) - 273.15:.6f}\n")
    for q, rho, mu, d in REYNOLDS_CASES:
        v = q / 3600.0 / area(d)
        re = Reynolds(V=v, D=d / 1000.0, rho=rho, mu=mu / 1000.0)
        out.write(f"reynolds,{q},{rho},{mu},{d},{re:.8g}\n")
    for v, d in SPEED_CASES:
        out.write(f"flow_from_speed,{v},{d},,,{v * area(d) * 3600.0:.8g}\n")
    for p, t, z, rho_n in GAS_CASES:
        rho = rho_n * (p / STANDARD_P_KPA) * (STANDARD_T / (t + 273.15)) / z
        out.write(f"dry_gas_density,{p},{t},{z},{rho_n},{rho:.8g}\n")


if __name__ == "__main__":
    main(sys.stdout)
