# The headless tool's first commands, run as a person would.
add_test(NAME cli.rand COMMAND hexpanse-cli rand --seed 0 --count 3)
set_tests_properties(cli.rand PROPERTIES PASS_REGULAR_EXPRESSION "^23\n386584\n54866370\n$")
add_test(NAME cli.rand_range COMMAND hexpanse-cli rand --seed -1 --range 0 10)
set_tests_properties(cli.rand_range PROPERTIES PASS_REGULAR_EXPRESSION "^-4\n$")
add_test(NAME cli.hex_around COMMAND hexpanse-cli hex --cols 25 --rows 25 around 100 1)
set_tests_properties(cli.hex_around PROPERTIES PASS_REGULAR_EXPRESSION "^101\n125\n75\n$")
add_test(NAME cli.hex_seam COMMAND hexpanse-cli hex --cols 10 --rows 3 --cylinder distance 0 9)
set_tests_properties(cli.hex_seam PROPERTIES PASS_REGULAR_EXPRESSION "^1\n$")
add_test(NAME cli.hex_at_left_of_map COMMAND hexpanse-cli hex --cols 9 --rows 9 at -1 0)
set_tests_properties(cli.hex_at_left_of_map PROPERTIES PASS_REGULAR_EXPRESSION "^-1\n$")
# Bad arguments: one line on stderr and exit code 2.
foreach(bad "rand" "rand --seed x" "hex --cols 9 --rows 9 around 500 1" "hex --cols 9 around 1 1" "nosuchcommand" "rand --seed 1 --bogus")
  string(REPLACE " " ";" bad_args "${bad}")
  string(MAKE_C_IDENTIFIER "${bad}" bad_name)
  add_test(NAME cli.bad_${bad_name}
    COMMAND sh -c "err=$(\"$0\" \"$@\" 2>&1 >/dev/null); rc=$?; test $rc -eq 2 && test -n \"$err\" && test $(printf '%s\\n' \"$err\" | wc -l) -eq 1" $<TARGET_FILE:hexpanse-cli> ${bad_args})
endforeach()
