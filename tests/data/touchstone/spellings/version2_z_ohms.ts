[Version] 2.0
# MHz Z RI
[Number of Ports] 1
[Number of Frequencies] 3
[Reference] 75
[Network Data]
13.5 30.0 -28.0
14.0 35.0 -20.0
14.5 41.0 -11.0
[End]
