import { RevisalPage } from "@/components/hr/RevisalPage";

export default function Page() {
  return <RevisalPage />;
}
