import { RegisterPage } from "@/components/auth/register/RegisterPage";

export default function Register() {
  return <RegisterPage />;
}
