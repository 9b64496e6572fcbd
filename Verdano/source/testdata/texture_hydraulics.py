#!/usr/bin/python3
"""Writes texture_hydraulics.csv: the layer hydraulic properties that the
texture regressions and the power-law retention curve give, computed in double
precision from the closed forms, for the test of the soil texture hydraulics.

Columns: sand, clay, silt (%), given bulk density (g/cm3, 0 = none), then
saturation, bulk density, wilting point, field capacity, b, air entry
potential (J/kg), saturated conductivity (m/day).
"""
import math

CASES = [
    (60, 20, 20, 0.0),
    (20, 40, 40, 0.0),
    (80, 5, 15, 0.0),
    (40, 30, 30, 0.0),
    (10, 10, 80, 0.0),
    (60, 20, 20, 1.3),
    (30, 30, 40, 1.5),
]


def row(S, C, Z, given_density):
    theta_s_tex = 0.332 - 0.0007251 * S + 0.1276 * math.log10(C)
    density_tex = (1 - theta_s_tex) * 2.65
    a = math.exp(-4.396 - 0.0715 * C - 0.000488 * S * S - 0.00004285 * S * S * C)
    b_exp = -3.14 - 0.00222 * C * C - 0.00003484 * S * S * C

    def regression(potential):
        return (-0.01 * potential / a) ** (1 / b_exp)

    wp_reg, fc_reg = regression(-1500), regression(-33)
    b = math.log(1500 / 33) / math.log(fc_reg / wp_reg)
    psi_e_fc = -33 * (fc_reg / theta_s_tex) ** b
    if given_density:
        density = given_density
        theta_s = 1 - density / 2.65
    else:
        density = density_tex
        theta_s = theta_s_tex
    psi_e = psi_e_fc * (density / density_tex) ** (0.67 * b)

    def campbell(potential):
        return theta_s * (potential / psi_e) ** (-1 / b)

    wp, fc = campbell(-1500), campbell(-33)
    K = math.exp(12.012 - 0.0755 * S + (-3.895 + 0.03671 * S - 0.1103 * C + 0.00087546 * C * C) / theta_s)
    return [S, C, Z, given_density, theta_s, density, wp, fc, b, psi_e, K * 24 * 0.01]


with open("texture_hydraulics.csv", "w") as out:
    out.write("sand,clay,silt,given_bulk_density,saturation,bulk_density,wilting_point,field_capacity,b,"
              "air_entry_potential,sat_hydraul_cond\n")
    for case in CASES:
        out.write(",".join("%.9g" % value for value in row(*case)) + "\n")
