import { SelfServicePage } from "@/components/hr/SelfServicePage";

export default function Page() {
  return <SelfServicePage />;
}
