import { EmployeesPage } from "@/components/hr/EmployeesPage";

export default function Page() {
  return <EmployeesPage />;
}
