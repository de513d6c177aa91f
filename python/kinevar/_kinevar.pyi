# The compiled half of the package; the public names are re-exported by kinevar (see __init__.pyi).
from kinevar import Case as Case, InputError as InputError, Run as Run, RunError as RunError
