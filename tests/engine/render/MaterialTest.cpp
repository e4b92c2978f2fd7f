/*
 * Checks that a material's shader is picked by exact name, that a refused name leaves the current
 * shader in place and logs one error, and that float properties outlast a change of shader.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(Material, ShadersAreLookedUpByName) {
    engine::Material m;
    EXPECT_EQ(m.shader(), engine::ShaderKind::Toon);
    for (const char* name : {"Toon", "ToonGreyscale", "Greyscale"}) {
        ASSERT_TRUE(m.SetShader(name));
        EXPECT_STREQ(engine::ShaderName(m.shader()), name);
    }
}

TEST(Material, UnknownShaderIsRefusedAndLogged) {
    // Created before the call under test, so that the error is logged while the capture is in
    // place.
    testing_support::LogCapture log;
    engine::Material m(engine::ShaderKind::Greyscale);
    EXPECT_FALSE(m.SetShader("toon"));  // names are exact
    EXPECT_EQ(m.shader(), engine::ShaderKind::Greyscale);
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"toon\""), std::string::npos);
}

TEST(Material, GreyscaleToonCarriesASaturationProperty) {
    engine::Material m;
    EXPECT_FALSE(m.HasFloat(engine::kSaturationProperty));
    m.SetShader("ToonGreyscale");
    EXPECT_TRUE(m.HasFloat("_Saturation"));
    // The fallback of -1 tells a stored 0 from an absent property: a missing value would come back
    // as -1.
    EXPECT_EQ(m.GetFloat("_Saturation", -1.0f), 0.0f);
    m.SetFloat("_Saturation", 0.75f);
    m.SetShader("Toon");
    m.SetShader("ToonGreyscale");  // switching back keeps the value set
    EXPECT_EQ(m.GetFloat("_Saturation"), 0.75f);
    EXPECT_EQ(m.GetFloat("_Missing", 2.5f), 2.5f);
}

}  // namespace
