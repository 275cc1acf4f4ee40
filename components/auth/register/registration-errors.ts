import { ApiError } from "@/lib/api/api-error";

export type RegistrationFailure =
  | { kind: "field"; step: 1 | 2; field: "company_cui" | "email"; message: string }
  | { kind: "toast"; message: string };

/** What a failed "Creează cont" shows: a taken e-mail or tax id goes back to its step. */
export function registrationFailure(error: unknown): RegistrationFailure {
  if (error instanceof ApiError) {
    if (error.code === "email_taken") {
      return { kind: "field", step: 2, field: "email", message: "Există deja un cont cu acest email." };
    }
    if (error.code === "cui_taken") {
      return { kind: "field", step: 1, field: "company_cui", message: "Există deja o firmă cu acest CUI." };
    }
    return { kind: "toast", message: error.detail || "Eroare la înregistrare. Încearcă din nou." };
  }
  return { kind: "toast", message: "Eroare la înregistrare. Încearcă din nou." };
}
