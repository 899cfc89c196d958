#!/usr/bin/env python3
"""An independent model of the four matching-network designs, for cross-checking the C++ lines.

Python's float is a double, the wide type of the chains; `store` rounds to single precision the
way an assignment to a named quantity does. Faults are modelled the same way the program finds
them: an invalid operation or a comparison with a NaN is a domain fault, a finite non-zero number
divided by zero a division by zero, a result beyond the range (also of a store) an overflow.

Input: lines "f_mhz r1 r2 q_target", each value given as the hex bits of its single
(e.g. 41600000). Output per input: the four lines, escape sequences written as \\e, separated by
" | "; after a fault what was written so far and then "FAULT <kind> <math error lines>".
"""
import math
import struct
import sys

ESC = "\x1b"


class Fault(Exception):
    def __init__(self, kind):
        super().__init__(kind)
        self.kind = kind


pending_math_errors = []


def fault(kind):
    lines = "".join(pending_math_errors)
    pending_math_errors.clear()
    raise Fault(kind + ("" if not lines else " " + lines.replace("\n", "\\n")))


def from_bits(text):
    return struct.unpack(">f", bytes.fromhex(text))[0]


def check(a, b, result):
    """The IEEE exceptions of +, - and * that the program treats as faults."""
    if math.isnan(result):
        if not (math.isnan(a) or math.isnan(b)):
            fault("domain")
    elif math.isinf(result) and math.isfinite(a) and math.isfinite(b):
        fault("overflow")
    return result


def add(a, b):
    return check(a, b, a + b)


def sub(a, b):
    return check(a, b, a - b)


def mul(a, b):
    if (a == 0 and math.isinf(b)) or (b == 0 and math.isinf(a)):
        fault("domain")
    return check(a, b, a * b)


def div(a, b):
    if math.isnan(a) or math.isnan(b):
        return math.nan
    if b == 0:
        if a == 0:
            fault("domain")
        if math.isinf(a):
            return math.copysign(math.inf, a) * math.copysign(1.0, b)
        fault("divide_by_zero")
    if math.isinf(a) and math.isinf(b):
        fault("domain")
    return check(a, b, a / b)


def store(x):
    """Assignment to a named quantity: round to nearest single."""
    if math.isnan(x) or math.isinf(x):
        return x
    try:
        rounded = struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        rounded = math.inf
    if math.isinf(rounded):  # a finite value beyond the single range
        fault("overflow")
    return rounded


def ordered(a, b):
    if math.isnan(a) or math.isnan(b):
        fault("domain")


def less(a, b):
    ordered(a, b)
    return a < b


def greater_equal(a, b):
    ordered(a, b)
    return a >= b


def sqrt(x):
    if x < 0:
        pending_math_errors.append("sqrt: DOMAIN error\n")
        return math.nan
    return math.sqrt(x)


BOUND = store(100.0)
STEP = 0.001
START = store(0.001)
TWO = 2.0
PI = 3.141592653589793
MEGA = math.pow(10.0, 6.0)


def step(q_step):
    return store(add(q_step, STEP))


def split_q_search(a, b, q_target):
    q_step = 0.0
    while less(q_step, BOUND):
        if less(div(mul(add(mul(q_step, q_step), 1), a), b), 1):
            q_step = step(q_step)
        else:
            break
    q2 = q_step
    q1 = 0.0
    q_step = START
    while less(q_step, BOUND):
        q1 = store(sqrt(sub(div(mul(add(mul(q2, q2), 1), a), b), 1)))
        if greater_equal(add(q1, q2), q_target):
            break
        q2 = store(add(q_step, q2))
        q_step = step(q_step)
    return q2, q1


def over_two_pi_f(x, f):
    return div(div(div(x, TWO), PI), f)


def network_1(f, r1, r2, q, out):
    q2, q1 = split_q_search(r1, r2, q)
    c11 = store(div(over_two_pi_f(mul(MEGA, q1), f), r1))
    c12 = store(div(over_two_pi_f(mul(MEGA, q2), f), r2))
    l11 = store(over_two_pi_f(div(mul(add(q1, q2), r1), add(mul(q1, q1), 1)), f))
    out.append(ESC + "[36m" + ESC + "[18;10H" +
               "L11=%.3fu     C11=%.1fp     C12=%.1fp     (Q=%.2f)" % (l11, c11, c12, add(q1, q2)))


def network_2(f, r1, r2, q, out):
    q2, q1 = split_q_search(r2, r1, q)
    x_l21 = store(mul(r1, q1))
    x_l22 = store(mul(r2, q2))
    x_c21 = store(div(mul(add(mul(q1, q1), 1), r1), add(q1, q2)))
    c21 = store(div(over_two_pi_f(MEGA, f), x_c21))
    l21 = store(over_two_pi_f(x_l21, f))
    l22 = store(over_two_pi_f(x_l22, f))
    out.append(ESC + "[20;10H" +
               "C21=%.1fp     L21=%.3fu     L22=%.3fu     (Q=%.2f)" % (c21, l21, l22, add(q1, q2)))


def raised(q, q_min):
    ordered(q, q_min)
    return 1 if q > q_min else 0


def network_3(f, r1, r2, q, out):
    q_min = store(sqrt(sub(div(r2, r1), 1)))
    q_raised = raised(q, q_min)
    l31 = store(over_two_pi_f(mul(add(mul(q_raised, sub(q, q_min)), q_min), r1), f))
    c32 = store(div(over_two_pi_f(mul(MEGA, q_min), f), r2))
    out.append(ESC + "[22;10H" + "L31=%.3fu     " % l31)
    q_raised = raised(q, q_min)
    effective_q = add(mul(q_raised, sub(q, q_min)), q_min)
    if q_raised == 1:
        c31 = store(div(div(over_two_pi_f(MEGA, f), sub(q, q_min)), r1))
        out[-1] += "C31=%.1fp     C32=%.1fp     (Q=%.2f)" % (c31, c32, effective_q)
    else:
        out[-1] += "through C31   C32=%.1fp     (Q=%.2f)" % (c32, effective_q)
    return q_min


def network_4(f, r1, r2, q, q_min, out):
    q4 = q
    q_step = START
    x_series = x_shunt = x_shunt_min = 0.0
    while less(q_step, BOUND):
        x_series = store(mul(r1, q_min))
        x_shunt = store(div(r2, q4))
        x_shunt_min = store(mul(add(div(div(mul(r1, r1), x_series), x_series), 1), x_series))
        ordered(x_shunt_min, x_shunt)
        if x_shunt_min > x_shunt:
            break
        q4 = store(add(q_step, q4))
        q_step = step(q_step)
    x_comp = store(div(mul(x_shunt_min, x_shunt), sub(x_shunt_min, x_shunt)))
    c42 = store(over_two_pi_f(div(MEGA, x_comp), f))
    c41 = store(over_two_pi_f(div(MEGA, x_series), f))
    l41 = store(over_two_pi_f(x_shunt, f))
    out.append(ESC + "[24;10H" +
               "C41=%.1fp     C42=%.1fp     L41=%.3fu     (Q=%.2f)" % (c41, c42, l41, q4))


def run(f, r1, r2, q):
    out = []
    try:
        network_1(f, r1, r2, q, out)
        network_2(f, r1, r2, q, out)
        q_min = network_3(f, r1, r2, q, out)
        network_4(f, r1, r2, q, q_min, out)
    except Fault as caught:
        return " | ".join(out) + " FAULT " + caught.kind
    return " | ".join(out)


def main():
    for text in sys.stdin:
        fields = text.split()
        if len(fields) != 4:
            continue
        f, r1, r2, q = (from_bits(field) for field in fields)
        print(run(f, r1, r2, q).replace(ESC, "\\e"))


if __name__ == "__main__":
    main()
