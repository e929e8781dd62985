# The longest of the discovered tests, started first so that a machine of few cores is not
# left running one of them alone at the end (CTest starts tests in falling order of COST).
# The window test carries its own where it is added. The figures are about their seconds on
# two cores; a test not named here costs nothing, a name that is no longer a test is passed
# over.
set(ns_test_costs
    SaveStoreFailures.TwoGamesOnOneFolderNeverTearOrLoseARecord 10
    City.TrueAnswersAtEveryThinkTimeAndSpeedAlwaysFindTheRoad 3
    City.TrueAnswersAtEveryThinkTimeAndSpeedAlwaysFindTheRoadWithoutObstacles 1)
while(ns_test_costs)
  list(POP_FRONT ns_test_costs ns_name ns_cost)
  set_tests_properties(${ns_name} PROPERTIES COST ${ns_cost})
endwhile()
