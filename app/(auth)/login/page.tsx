import { Suspense } from "react";
import { LoginPage } from "@/components/auth/login/LoginPage";

export default function Login() {
  return (
    <Suspense>
      <LoginPage />
    </Suspense>
  );
}
