tilmora_test(conversions_test SOURCES conversions_test.cpp LIBS tilmora_runtime)
tilmora_test(message_timer_test SOURCES message_timer_test.cpp LIBS tilmora_runtime)
tilmora_test(question_test SOURCES question_test.cpp LIBS tilmora_drill)
tilmora_test(scoring_test SOURCES scoring_test.cpp LIBS tilmora_drill)
