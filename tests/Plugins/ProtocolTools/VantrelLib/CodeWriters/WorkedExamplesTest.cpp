// Whole outputs of the C# writer for the three reference shapes: a namespace with a nested
// object, explicit deserialisation without a namespace, and internal Pascal-cased members with
// examples.
#include <gtest/gtest.h>

#include "tests/support/Generate.h"

namespace Quorvel::JsonClassGenerator {
namespace {

const char* const kAddressSample = R"({"name":"Ann","address":{"city":"Oslo"}})";

TEST(CSharpWorkedExamples, NamespaceWithANestedObject) {
    const std::string text = Generate(kAddressSample, [](JsonClassGenerator& g) { g.Namespace("Demo"); });
    EXPECT_EQ(text, R"(// Generator by Ledgerfold

using System;
using System.Collections.Generic;
using UnityEngine;

namespace Demo
{

    [Serializable]
    public class Address 
    {
        public static Address CreateFromJSON(string jsonString) { return JsonUtility.FromJson<Address>(jsonString); }
        public string SaveToString() { return JsonUtility.ToJson(this); }

        public string city;
    }

    [Serializable]
    public class Root 
    {
        public static Root CreateFromJSON(string jsonString) { return JsonUtility.FromJson<Root>(jsonString); }
        public string SaveToString() { return JsonUtility.ToJson(this); }

        public string name;
        public Address address;
    }

}
)");
}

TEST(CSharpWorkedExamples, ExplicitDeserializationWithoutNamespace) {
    const std::string text = Generate(kAddressSample, [](JsonClassGenerator& g) { g.ExplicitDeserialization(true); });
    EXPECT_EQ(text, R"(    [Serializable]
    public class Address 
    {
        public static Address CreateFromJSON(string jsonString) { return JsonUtility.FromJson<Address>(jsonString); }
        public string SaveToString() { return JsonUtility.ToJson(this); }

        public Address(JObject obj)
        {
            this.city = JsonClassHelper.ReadString(JsonClassHelper.GetJToken<JValue>(obj, "city"));
        }

        public readonly string city;
    }

    [Serializable]
    public class Root 
    {
        public static Root CreateFromJSON(string jsonString) { return JsonUtility.FromJson<Root>(jsonString); }
        public string SaveToString() { return JsonUtility.ToJson(this); }


        public Root(string json)
            : this(JObject.Parse(json))
        {
        }

        public Root(JObject obj)
        {
            this.name = JsonClassHelper.ReadString(JsonClassHelper.GetJToken<JValue>(obj, "name"));
            this.address = JsonClassHelper.ReadStronglyTypedObject<Address>(JsonClassHelper.GetJToken<JObject>(obj, "address"));
        }

        public readonly string name;
        public readonly Address address;
    }

)");
}

TEST(CSharpWorkedExamples, InternalPascalCaseWithExamples) {
    const std::string text = Generate(R"({"first_name":"Ann"})", [](JsonClassGenerator& g) {
        g.InternalVisibility(true);
        g.UsePascalCase(true);
        g.ExamplesInDocumentation(true);
    });
    EXPECT_EQ(text, R"(    [Serializable]
    internal class Root 
    {
        public static Root CreateFromJSON(string jsonString) { return JsonUtility.FromJson<Root>(jsonString); }
        public string SaveToString() { return JsonUtility.ToJson(this); }

#pragma warning disable 0649

        /// <summary>
        /// Examples: "Ann"
        /// </summary>
        [JsonProperty("first_name")]
        public string FirstName;

#pragma warning restore 0649

    }

)");
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
