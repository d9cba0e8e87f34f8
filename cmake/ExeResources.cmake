# zeph_exe_resources(<target>) gives <target> the resources of Zephandrel.exe: the icon group, its
# images and the version block, which the generator writes as raw data into assets/Zephandrel.rc
# (assets/generator/exe_resources.cpp says why raw).
function(zeph_exe_resources target)
  target_sources(${target} PRIVATE ${ZEPH_ASSETS_DIR}/Zephandrel.rc)
endfunction()
