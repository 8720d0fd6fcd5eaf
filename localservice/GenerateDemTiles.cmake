# Makes the DEM tiles the local service serves under /dem/ from the real 3" SRTM tile, with the
# raster library's command-line tools:
#   skadi/N44/N44W072.hgt.gz  1" HGT (3601 x 3601), resampled bilinearly from the 3" grid, gzip
#   cop30/<name>/<name>.tif   1" Cloud-Optimized GeoTIFF (3600 x 3600, Float32), resampled likewise
#   cop90/<name>/<name>.tif   3" Cloud-Optimized GeoTIFF (1200 x 1200), the tile's own samples
# Variables: SOURCE (the .hgt), OUTPUT (folder), GDALWARP, GDAL_TRANSLATE, GZIP.
cmake_minimum_required(VERSION 3.20)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "DEM tile generation failed: ${ARGN}\n${err}")
  endif()
endfunction()

set(work "${OUTPUT}/work")
file(MAKE_DIRECTORY "${work}" "${OUTPUT}/skadi/N44")

# 1" HGT: samples from 44 N to 45 N and 72 W to 71 W inclusive.
run(${GDALWARP} -q -overwrite -r bilinear -srcnodata -32768 -dstnodata -32768 -ot Int16
    -te -72.000138888888889 43.999861111111111 -70.999861111111111 45.000138888888889 -ts 3601 3601
    "${SOURCE}" "${work}/s1.tif")
run(${GDAL_TRANSLATE} -q -of SRTMHGT "${work}/s1.tif" "${work}/N44W072.hgt")
run(${GZIP} -n -f "${work}/N44W072.hgt")
file(RENAME "${work}/N44W072.hgt.gz" "${OUTPUT}/skadi/N44/N44W072.hgt.gz")

set(cop30 Copernicus_DSM_COG_10_N44_00_W072_00_DEM)
file(MAKE_DIRECTORY "${OUTPUT}/cop30/${cop30}")
run(${GDALWARP} -q -overwrite -r bilinear -srcnodata -32768 -dstnodata -32768 -ot Float32
    -te -72.000138888888889 44.000138888888889 -71.000138888888889 45.000138888888889 -ts 3600 3600
    -of COG -co COMPRESS=DEFLATE -co PREDICTOR=YES -co BLOCKSIZE=512
    "${SOURCE}" "${OUTPUT}/cop30/${cop30}/${cop30}.tif")

set(cop90 Copernicus_DSM_COG_30_N44_00_W072_00_DEM)
file(MAKE_DIRECTORY "${OUTPUT}/cop90/${cop90}")
run(${GDAL_TRANSLATE} -q -srcwin 0 0 1200 1200 -ot Float32 -of COG -co COMPRESS=DEFLATE -co PREDICTOR=YES
    -co BLOCKSIZE=512 "${SOURCE}" "${OUTPUT}/cop90/${cop90}/${cop90}.tif")
file(REMOVE_RECURSE "${work}")
