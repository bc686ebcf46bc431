# scripts/bootstrap on a machine that also holds arm64 copies of packages (as left by
# scripts/determinism-aarch64) finds everything installed and runs no apt-get; a package that
# is truly missing is installed.
add_test(NAME scripts.bootstrap_counts_the_machines_own_architecture
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bootstrap_test.sh ${PROJECT_SOURCE_DIR}/scripts/bootstrap)
