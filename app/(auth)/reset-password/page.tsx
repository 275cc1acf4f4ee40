import { Suspense } from "react";
import { ResetPasswordPage } from "@/components/auth/reset/ResetPasswordPage";

export default function ResetPassword() {
  return (
    <Suspense>
      <ResetPasswordPage />
    </Suspense>
  );
}
