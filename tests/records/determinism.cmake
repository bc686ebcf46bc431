# Seeded ladder battles over every ladder map and size, each checked three ways: its replay ends
# in the state the battle ended in, and continuing it cut at five points stops in the state the
# battle had there. Every hash goes to a digest file, so builds by other compilers, other
# optimisation levels or for other machines can be compared line by line (scripts/determinism-*).
# With -DGOLDEN=FILE the digests must equal the checked-in ones (tests/records/golden-digests.txt):
# a change that alters any battle regenerates that file in the same commit and says why.
# Run as: cmake -DCLI=... -DTABLES=... -DOUT=digests.txt [-DBATTLES=200] [-DGOLDEN=FILE]
#         [-DLAUNCHER=qemu-aarch64;-L;DIR] -P this
if(CMAKE_SCRIPT_MODE_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/../battle/cli_steps.cmake)
  if(NOT DEFINED BATTLES)
    set(BATTLES 200)
  endif()
  set(maps 1001 1002 1003 1004 1005)
  get_filename_component(work "${OUT}" DIRECTORY)
  file(MAKE_DIRECTORY "${work}")
  set(recordFile "${OUT}.record")
  file(WRITE "${OUT}" "")
  math(EXPR last "${BATTLES} - 1")
  foreach(i RANGE ${last})
    math(EXPR mi "${i} % 5")
    math(EXPR size "(${i} / 5) % 6 + 1")
    math(EXPR grade "(${i} / 30) % 4 + 1")
    math(EXPR seed "${i} * 7919 + 13")
    math(EXPR human "${i} + 1")
    list(GET maps ${mi} map)
    set(what "battle ${i} (map ${map}, size ${size}, grade ${grade}, seed ${seed}, human seed ${human})")
    hex_cli_run(battle "${what}: ladder" ladder --map ${map} --size ${size} --grade ${grade} --seed ${seed}
                --human-seed ${human} --record --trace --tables ${TABLES})
    string(JSON final GET "${battle}" hash)
    string(JSON record GET "${battle}" record)
    string(JSON moments LENGTH "${battle}" trace)
    file(WRITE "${recordFile}" "${record}")

    hex_cli_run(out "${what}: replay" replay --record @${recordFile} --tables ${TABLES})
    string(JSON replayed GET "${out}" hash)
    if(NOT replayed STREQUAL final)
      message(FATAL_ERROR "${what}: the replay ends in ${replayed}, the battle ended in ${final}")
    endif()

    set(line "${i} ${map} ${size} ${grade} ${final}")
    if(moments GREATER 0)
      # Five points spread over the battle, its first and last moments included.
      foreach(part 0 1 2 3 4)
        math(EXPR at "(${moments} - 1) * ${part} / 4")
        string(JSON instrs GET "${battle}" trace ${at} 0)
        string(JSON expected GET "${battle}" trace ${at} 1)
        hex_cli_run(out "${what}: continue at ${instrs}" continue --record @${recordFile} --instrs ${instrs}
                    --tables ${TABLES})
        string(JSON reached GET "${out}" hash)
        if(NOT reached STREQUAL expected)
          message(FATAL_ERROR "${what}: continued at ${instrs} instructions it stops in ${reached}, the battle was in ${expected}")
        endif()
        string(APPEND line " ${instrs}:${reached}")
      endforeach()
    endif()
    file(APPEND "${OUT}" "${line}\n")
  endforeach()
  file(REMOVE "${recordFile}")
  if(DEFINED GOLDEN)
    file(STRINGS "${GOLDEN}" golden)
    file(STRINGS "${OUT}" got)
    foreach(i RANGE ${last})
      list(GET got ${i} line)
      list(GET golden ${i} want)
      if(NOT line STREQUAL want)
        string(REPLACE " " ";" parts "${line}")
        list(GET parts 1 map)
        list(GET parts 2 size)
        list(GET parts 3 grade)
        math(EXPR seed "${i} * 7919 + 13")
        math(EXPR human "${i} + 1")
        message(FATAL_ERROR "battle ${i} differs from the golden digests (ladder --map ${map} --size ${size} "
                "--grade ${grade} --seed ${seed} --human-seed ${human}):\n  golden: ${want}\n  now:    ${line}")
      endif()
    endforeach()
  endif()
  return()
endif()

if(TARGET hexpanse-cli AND HEX_TABLES_FILE)
  # Sanitizer builds run a few times slower: a smaller sample keeps them within CI time.
  set(HEX_DETERMINISM_BATTLES 200)
  if(HEXPANSE_SANITIZE)
    set(HEX_DETERMINISM_BATTLES 30)
  endif()
  add_test(NAME determinism.ladder_replay_continue
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:hexpanse-cli> -DTABLES=${HEX_TABLES_FILE} -DBATTLES=${HEX_DETERMINISM_BATTLES}
            -DGOLDEN=${CMAKE_CURRENT_LIST_DIR}/golden-digests.txt -DOUT=${CMAKE_CURRENT_BINARY_DIR}/determinism/digests.txt -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(determinism.ladder_replay_continue PROPERTIES
    LABELS determinism ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 1500)
endif()

# The same battles built by g++ and clang at -O0 and -O2 (about 7 minutes on 8 cores): opt in
# with -DHEXPANSE_DETERMINISM_BUILDS=ON, then `ctest -L determinism_builds`.
option(HEXPANSE_DETERMINISM_BUILDS "Register the compiler/optimisation digest comparison in ctest" OFF)
if(HEXPANSE_DETERMINISM_BUILDS)
  add_test(NAME determinism.compilers COMMAND ${PROJECT_SOURCE_DIR}/scripts/determinism-compare 200)
  set_tests_properties(determinism.compilers PROPERTIES LABELS determinism_builds TIMEOUT 3600)
endif()
