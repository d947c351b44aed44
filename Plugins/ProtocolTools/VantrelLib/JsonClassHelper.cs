// Reads the members of generated data classes out of a parsed JSON document.
// Generated classes call these readers by name; keep the names and parameters stable.
// The conversions of text follow the current culture.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Runtime.ExceptionServices;
using Newtonsoft.Json;
using Newtonsoft.Json.Linq;

namespace Vantrel
{
    internal static class JsonClassHelper
    {
        public static T GetJToken<T>(JObject obj, string field) where T : JToken
        {
            if (obj == null)
                throw new NullReferenceException("The JSON object to read the member \"" + field + "\" from is null.");
            // Property() compares names exactly, which is what generated code expects.
            JProperty property = obj.Property(field);
            if (property == null)
                return null;
            return GetJToken<T>(property.Value);
        }

        private static T GetJToken<T>(JToken token) where T : JToken
        {
            if (token == null)
                return null;
            if (token.Type == JTokenType.Null || token.Type == JTokenType.Undefined)
                return null;
            T result = token as T;
            if (result == null)
                throw new InvalidCastException("Expected a " + typeof(T).Name + " but found " + token.GetType().Name + " (" + token.Type + ") at \"" + token.Path + "\".");
            return result;
        }

        public static string ReadString(JToken token)
        {
            JValue value = GetJToken<JValue>(token);
            if (value == null)
                return null;
            string text = value.Value as string;
            if (text == null)
                throw new InvalidCastException("Expected a JSON string but found " + value.Type + " at \"" + value.Path + "\".");
            return text;
        }

        public static bool ReadBoolean(JToken token)
        {
            JValue value = GetJToken<JValue>(token);
            if (value == null)
                throw new JsonSerializationException();
            return Convert.ToBoolean(value.Value, CultureInfo.CurrentCulture);
        }

        public static bool? ReadNullableBoolean(JToken token)
        {
            JValue value = GetJToken<JValue>(token);
            if (value == null)
                return null;
            return Convert.ToBoolean(value.Value, CultureInfo.CurrentCulture);
        }

        public static int ReadInteger(JToken token)
        {
            JValue value = GetJToken<JValue>(token);
            if (value == null)
                throw new JsonSerializationException();
            // Only a JSON integer is accepted here, not 1.0, "1" or true.
            if (!(value.Value is long))
                throw new InvalidCastException("Expected a JSON integer but found " + value.Type + " at \"" + value.Path + "\".");
            long number = (long)value.Value;
            if (number < int.MinValue || number > int.MaxValue)
                throw new OverflowException("The JSON integer " + number.ToString(CultureInfo.InvariantCulture) + " at \"" + value.Path + "\" is outside the range of a 32-bit integer.");
            return (int)number;
        }

        public static int? ReadNullableInteger(JToken token)
        {
            JValue value = GetJToken<JValue>(token);
            if (value == null)
                return null;
            // Only a JSON integer is accepted here, not 1.0, "1" or true.
            if (!(value.Value is long))
                throw new InvalidCastException("Expected a JSON integer but found " + value.Type + " at \"" + value.Path + "\".");
            long number = (long)value.Value;
            if (number < int.MinValue || number > int.MaxValue)
                throw new OverflowException("The JSON integer " + number.ToString(CultureInfo.InvariantCulture) + " at \"" + value.Path + "\" is outside the range of a 32-bit integer.");
            return (int)number;
        }

        public static long ReadLong(JToken token)
        {
            JValue value = GetJToken<JValue>(token);
            if (value == null)
                throw new JsonSerializationException();
            return Convert.ToInt64(value.Value, CultureInfo.CurrentCulture);
        }

        public static long? ReadNullableLong(JToken token)
        {
            JValue value = GetJToken<JValue>(token);
            if (value == null)
                return null;
            return Convert.ToInt64(value.Value, CultureInfo.CurrentCulture);
        }

        public static double ReadFloat(JToken token)
        {
            JValue value = GetJToken<JValue>(token);
            if (value == null)
                throw new JsonSerializationException();
            return Convert.ToDouble(value.Value, CultureInfo.CurrentCulture);
        }

        public static double? ReadNullableFloat(JToken token)
        {
            JValue value = GetJToken<JValue>(token);
            if (value == null)
                return null;
            return Convert.ToDouble(value.Value, CultureInfo.CurrentCulture);
        }

        public static DateTime ReadDate(JToken token)
        {
            JValue value = GetJToken<JValue>(token);
            if (value == null)
                throw new JsonSerializationException();
            return Convert.ToDateTime(value.Value, CultureInfo.CurrentCulture);
        }

        public static DateTime? ReadNullableDate(JToken token)
        {
            JValue value = GetJToken<JValue>(token);
            if (value == null)
                return null;
            return Convert.ToDateTime(value.Value, CultureInfo.CurrentCulture);
        }

        public static object ReadObject(JToken token)
        {
            JToken any = GetJToken<JToken>(token);
            if (any == null)
                return null;
            if (any.Type == JTokenType.Object)
                return any;
            if (any.Type == JTokenType.Array)
                return ReadArray<object>(any, ReadObject);
            JValue value = any as JValue;
            if (value != null)
                return value.Value;
            return any;
        }

        public static T ReadStronglyTypedObject<T>(JToken token) where T : class
        {
            JObject obj = GetJToken<JObject>(token);
            if (obj == null)
                return null;
            try
            {
                return (T)Activator.CreateInstance(typeof(T),
                    BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic,
                    null, new object[] { obj }, CultureInfo.CurrentCulture);
            }
            catch (TargetInvocationException e)
            {
                // The constructor's own error goes to the caller as it was raised, not wrapped.
                ExceptionDispatchInfo.Capture(e.InnerException).Throw();
                throw;
            }
        }

        public static T[] ReadArray<T>(JToken token, ValueReader<T> reader)
        {
            JArray array = GetJToken<JArray>(token);
            if (array == null)
                return null;
            T[] result = new T[array.Count];
            for (int i = 0; i < result.Length; i++)
                result[i] = reader(array[i]);
            return result;
        }

        public static Dictionary<string, T> ReadDictionary<T>(JToken token)
        {
            JObject obj = GetJToken<JObject>(token);
            if (obj == null)
                return null;
            // The members are not read: dictionaries always come back empty.
            return new Dictionary<string, T>();
        }

        public static Array ReadArray<K>(JArray jArray, ValueReader<K> reader, Type type)
        {
            if (jArray == null)
                return null;
            if (type == null)
                throw new ArgumentNullException("type");
            if (!type.IsArray)
                throw new ArgumentException("The type " + type + " is not an array type.", "type");
            Type elementType = type.GetElementType();
            Array result = Array.CreateInstance(elementType, jArray.Count);
            for (int i = 0; i < jArray.Count; i++)
            {
                // Only the innermost elements go through the reader; inner arrays recurse.
                if (elementType.IsArray)
                    result.SetValue(ReadArray<K>(GetJToken<JArray>(jArray[i]), reader, elementType), i);
                else
                    result.SetValue(reader(jArray[i]), i);
            }
            return result;
        }

        public delegate T ValueReader<T>(JToken token);
    }
}
