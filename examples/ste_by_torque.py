"""The static transmission error over two mesh periods at a few torques, and the mesh stiffness
it comes from, after the tooth geometry (kinevar.mesh, as kinevar-cli mesh).

    PYTHONPATH=build/release/python python3 examples/ste_by_torque.py [essai.toml]

Draws ets_couples.png (matplotlib: apt install python3-matplotlib).
"""

import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

import kinevar

case = kinevar.Case.load(sys.argv[1]) if len(sys.argv) > 1 else kinevar.Case.defaults()
m = kinevar.mesh(case, torques=[25, 50, 100, 150])

# The table holds one mesh period; two side by side show how each period joins the next.
n = len(m.phase)
periods = np.concatenate([np.arange(n), np.arange(n) + n]) / n

fig, (top, bottom) = plt.subplots(2, 1, figsize=(10, 7), sharex=True)
for t, torque in enumerate(m.torques):
    ste = np.tile(m.ste[t], 2)
    top.plot(periods, ste, label=f"{torque['torque_Nm']:.1f} N·m ({torque['torque_percent']:.0f} %)")
top.set_ylabel("ETS le long de la ligne d'action [µm]")
top.set_title("Erreur de transmission statique d'après la géométrie des dents")
top.grid(True, alpha=0.3)
top.legend(loc="upper left", bbox_to_anchor=(1.01, 1))

bottom.plot(periods, np.tile(m.tvms, 2) / 1e6, color="black", label="raideur d'engrènement")
# Column i holds the i-th pair in contact, the newest first: the pair that enters at the start of
# a period is column 0 in it, column 1 in the next. Following it across the columns draws one
# pair of teeth from its entry to its exit.
slots = m.pair_stiffness.shape[1]
for entry in range(1 - slots, 2):
    k = np.full(2 * n, np.nan)
    for period in (0, 1):
        if 0 <= period - entry < slots:
            k[period * n:(period + 1) * n] = m.pair_stiffness[:, period - entry]
    bottom.plot(periods, k / 1e6, linestyle="--", color="tab:blue",
                label="une paire de dents" if entry == 0 else None)
bottom.set_xlabel("Période d'engrènement")
bottom.set_ylabel("Raideur à vide [N/µm]")
bottom.grid(True, alpha=0.3)
bottom.legend(loc="upper left", bbox_to_anchor=(1.01, 1))
fig.savefig("ets_couples.png", dpi=120, bbox_inches="tight")

print(f"rapport de conduite ε = {m.path['contactRatio']:.4f}")
for torque in m.torques:
    print(f"{torque['torque_Nm']:8.1f} N·m : ETS crête à crête {torque['ste_pp_um']:.4f} µm, "
          f"correction suggérée {torque['suggested_relief_um']:.3f} µm")
print("ets_couples.png")
