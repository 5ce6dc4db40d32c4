"""Balance sweeps over pelko-sim: grids, tasks on Dask or in one process, and the report."""
