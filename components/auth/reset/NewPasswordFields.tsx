"use client";

import type { FieldErrors, UseFormRegister } from "react-hook-form";
import { PasswordField } from "../fields";

type Values = { new_password: string; confirm_password: string };

export function NewPasswordFields<T extends Values>({
  register,
  errors,
}: {
  register: UseFormRegister<T>;
  errors: FieldErrors<T>;
}) {
  const reg = register as unknown as UseFormRegister<Values>;
  const errs = errors as FieldErrors<Values>;
  return (
    <>
      <PasswordField label="Parola nouă" autoComplete="new-password" error={errs.new_password?.message} {...reg("new_password")} />
      <PasswordField
        label="Confirmă parola nouă"
        autoComplete="new-password"
        error={errs.confirm_password?.message}
        {...reg("confirm_password")}
      />
    </>
  );
}
