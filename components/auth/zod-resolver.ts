import type { FieldErrors, FieldValues, Resolver } from "react-hook-form";
import type * as z from "zod/mini";

type Schema<T> = z.ZodMiniType<T>;

/** A react-hook-form resolver over a zod schema: the first message of each field.
 *  The schema may be given as its loader: the rules then come with the first check, not with the page. */
export function zodResolver<T extends FieldValues>(schema: Schema<T> | (() => Promise<Schema<T>>)): Resolver<T> {
  return async (values) => {
    const rules = typeof schema === "function" ? await schema() : schema;
    const result = await rules.safeParseAsync(values);
    if (result.success) return { values: result.data, errors: {} };
    const errors: Record<string, { type: string; message: string }> = {};
    for (const issue of result.error.issues) {
      const key = issue.path.join(".");
      if (key && !errors[key]) errors[key] = { type: issue.code, message: issue.message };
    }
    return { values: {}, errors: errors as unknown as FieldErrors<T> };
  };
}
